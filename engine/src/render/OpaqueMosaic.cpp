// The mosaic: pieces clipped as SDL clips a copy (the same cut on both sides), rows moved by memcpy.
#include "render/OpaqueMosaic.h"

#include <algorithm>
#include <cstring>

namespace eng {

bool OpaqueMosaic::draw(const SDL_Surface& mirror, SDL_Surface& output) {
    if (mirror.format->format != output.format->format || mirror.format->BytesPerPixel != 4) return false;
    std::sort(m_pieces.begin(), m_pieces.end(), [](const Piece& a, const Piece& b) {
        return a.to.y != b.to.y ? a.to.y < b.to.y : a.to.x < b.to.x;
    });
    if (overlap(m_pieces)) return false;
    // What SDL was asked to draw before lies under the pieces.
    if (SDL_RenderFlush(m_sdl) != 0) return false;
    if (SDL_MUSTLOCK(&output) && SDL_LockSurface(&output) != 0) return false;
    compose(mirror, output, drawable(output));
    if (SDL_MUSTLOCK(&output)) SDL_UnlockSurface(&output);
    return true;
}

SDL_Rect OpaqueMosaic::drawable(const SDL_Surface& output) const {
    SDL_Rect area{0, 0, output.w, output.h};
    if (!SDL_RenderIsClipEnabled(m_sdl)) return area;
    SDL_Rect clip;
    SDL_RenderGetClipRect(m_sdl, &clip);
    SDL_Rect inside{0, 0, 0, 0};
    SDL_IntersectRect(&area, &clip, &inside);
    return inside;
}

bool OpaqueMosaic::overlap(const std::vector<Piece>& pieces) {
    // Sorted by rows: pieces of one row must lie side by side, and every piece of a row end above the
    // next row's top.
    size_t row = 0;
    while (row < pieces.size()) {
        size_t next = row;
        int bottom = pieces[row].to.y;
        int right = pieces[row].to.x;
        for (; next < pieces.size() && pieces[next].to.y == pieces[row].to.y; ++next) {
            if (pieces[next].to.x < right) return true;
            right = pieces[next].to.x + pieces[next].to.w;
            bottom = std::max(bottom, pieces[next].to.y + pieces[next].to.h);
        }
        if (next < pieces.size() && pieces[next].to.y < bottom) return true;
        row = next;
    }
    return false;
}

void OpaqueMosaic::compose(const SDL_Surface& mirror, SDL_Surface& output, const SDL_Rect& area) const {
    for (const Piece& piece : m_pieces) {
        SDL_Rect shown;
        if (!SDL_IntersectRect(&piece.to, &area, &shown)) continue;
        const int fromX = piece.from.x + (shown.x - piece.to.x);
        const int fromY = piece.from.y + (shown.y - piece.to.y);
        const auto* source = static_cast<const Uint8*>(mirror.pixels) + fromY * mirror.pitch + fromX * 4;
        auto* target = static_cast<Uint8*>(output.pixels) + shown.y * output.pitch + shown.x * 4;
        for (int y = 0; y < shown.h; ++y)
            std::memcpy(target + y * output.pitch, source + y * mirror.pitch, size_t(shown.w) * 4);
    }
}

}  // namespace eng
