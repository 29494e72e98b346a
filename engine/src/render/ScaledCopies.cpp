// Scaled copies: made by drawing the part of the source into a render-target sheet with the source's
// own scale mode and no blending, which is the scaling SDL applies to the quad itself.
#include "render/ScaledCopies.h"

#include "engine/Log.h"

namespace eng {

ScaledCopies::~ScaledCopies() {
    if (m_sheet) SDL_DestroyTexture(m_sheet);
    if (m_mirror) SDL_FreeSurface(m_mirror);
}

SDL_Texture* ScaledCopies::find(const SDL_Rect& part, int width, int height, SDL_Rect& at) {
    const Key key{part.x, part.y, part.w, part.h, width, height};
    if (const auto found = m_copies.find(key); found != m_copies.end()) {
        at = found->second;
        return m_sheet;
    }
    if (m_failed || width <= 0 || height <= 0) return nullptr;
    // Forgotten now and then, so that sizes a zoom passes through do not pile up.
    if (m_askedOnce.size() >= kAskedOnceLimit) m_askedOnce.clear();
    if (m_askedOnce.insert(key).second) return nullptr;
    const std::optional<PackedRect> free = place(width, height);
    if (!free) return nullptr;
    at = SDL_Rect{free->x, free->y, width, height};
    if (!copy(part, at)) {
        m_failed = true;
        return nullptr;
    }
    m_copies.emplace(key, at);
    return m_sheet;
}

std::optional<PackedRect> ScaledCopies::place(int width, int height) {
    std::optional<PackedRect> free = m_sheet ? m_packer.allocate(width, height) : std::nullopt;
    // A larger sheet holds every copy again, made anew as they are asked for.
    for (int side = m_sheet ? m_packer.width() * 2 : kFirstSide; !free && side <= kLargestSide; side *= 2) {
        if (!makeSheet(side)) {
            m_failed = true;
            return std::nullopt;
        }
        free = m_packer.allocate(width, height);
    }
    if (free || width > kLargestSide || height > kLargestSide) return free;
    // Copies forgotten or no longer drawn filled the largest sheet: it starts again empty.
    m_packer = ShelfPacker(kLargestSide, kLargestSide);
    m_copies.clear();
    ++m_generation;
    return m_packer.allocate(width, height);
}

void ScaledCopies::forget(const SDL_Rect& changed) {
    for (auto copy = m_copies.begin(); copy != m_copies.end();) {
        const auto [x, y, w, h, width, height] = copy->first;
        const SDL_Rect part{x, y, w, h};
        copy = SDL_HasIntersection(&part, &changed) ? m_copies.erase(copy) : std::next(copy);
    }
}

bool ScaledCopies::makeSheet(int side) {
    Uint32 format = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    if (SDL_QueryTexture(m_source, &format, nullptr, nullptr, nullptr) != 0) return false;
    if (m_sheetFormat) format = m_sheetFormat;
    SDL_GetTextureScaleMode(m_source, &scaleMode);
    SDL_Texture* sheet = SDL_CreateTexture(m_sdl, format, SDL_TEXTUREACCESS_TARGET, side, side);
    if (!sheet) {
        logWarning(LogCategory::Engine, "Scaled copies: no %dx%d sheet: %s", side, side, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(sheet, scaleMode);
    if (m_sheet) {
        SDL_DestroyTexture(m_sheet);
        ++m_generation;
    }
    m_sheet = sheet;
    m_packer = ShelfPacker(side, side);
    m_copies.clear();
    // Read again whole when next asked for.
    if (m_mirror) SDL_FreeSurface(m_mirror);
    m_mirror = nullptr;
    return true;
}

bool ScaledCopies::copy(const SDL_Rect& part, const SDL_Rect& at) {
    // The source's modulation and blending are the batch's business; they are set again before it draws.
    SDL_SetTextureBlendMode(m_source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(m_source, 255, 255, 255);
    SDL_SetTextureAlphaMod(m_source, 255);
    SDL_Texture* previous = SDL_GetRenderTarget(m_sdl);
    const bool copied = SDL_SetRenderTarget(m_sdl, m_sheet) == 0 &&
                        SDL_RenderCopy(m_sdl, m_source, &part, &at) == 0 && (!m_mirror || readBack(at));
    SDL_SetRenderTarget(m_sdl, previous);
    return copied;
}

bool ScaledCopies::readBack(const SDL_Rect& area) {
    auto* into = static_cast<Uint8*>(m_mirror->pixels) + area.y * m_mirror->pitch +
                 area.x * m_mirror->format->BytesPerPixel;
    return SDL_RenderReadPixels(m_sdl, &area, m_mirror->format->format, into, m_mirror->pitch) == 0;
}

const SDL_Surface* ScaledCopies::mirror() {
    if (m_mirror || !m_sheet) return m_mirror;
    Uint32 format = 0;
    int side = 0;
    if (SDL_QueryTexture(m_sheet, &format, nullptr, &side, nullptr) != 0) return nullptr;
    m_mirror = SDL_CreateRGBSurfaceWithFormat(0, side, side, 0, format);
    if (!m_mirror) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(m_sdl);
    const SDL_Rect whole{0, 0, side, side};
    const bool read = SDL_SetRenderTarget(m_sdl, m_sheet) == 0 && readBack(whole);
    SDL_SetRenderTarget(m_sdl, previous);
    if (read) return m_mirror;
    SDL_FreeSurface(m_mirror);
    m_mirror = nullptr;
    return nullptr;
}

}  // namespace eng
