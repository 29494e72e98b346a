// Scaled copies: made by drawing the part of the source into a render-target sheet with the source's
// own scale mode and no blending, which is the scaling SDL applies to the quad itself.
#include "render/ScaledCopies.h"

#include "engine/Log.h"

namespace eng {

ScaledCopies::~ScaledCopies() {
    if (m_sheet) SDL_DestroyTexture(m_sheet);
}

SDL_Texture* ScaledCopies::find(const SDL_Rect& part, int width, int height, SDL_Rect& at) {
    const Key key{part.x, part.y, part.w, part.h, width, height};
    if (const auto found = m_copies.find(key); found != m_copies.end()) {
        at = found->second;
        return m_sheet;
    }
    if (m_full || width <= 0 || height <= 0) return nullptr;
    std::optional<PackedRect> place = m_sheet ? m_packer.allocate(width, height) : std::nullopt;
    // A larger sheet holds every copy again, made anew as they are asked for.
    for (int side = m_sheet ? m_packer.width() * 2 : kFirstSide; !place && side <= kLargestSide; side *= 2) {
        if (!makeSheet(side)) break;
        place = m_packer.allocate(width, height);
    }
    if (!place) {
        m_full = true;
        return nullptr;
    }
    at = SDL_Rect{place->x, place->y, width, height};
    if (!copy(part, at)) {
        m_full = true;
        return nullptr;
    }
    m_copies.emplace(key, at);
    return m_sheet;
}

bool ScaledCopies::makeSheet(int side) {
    Uint32 format = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    if (SDL_QueryTexture(m_source, &format, nullptr, nullptr, nullptr) != 0) return false;
    SDL_GetTextureScaleMode(m_source, &scaleMode);
    SDL_Texture* sheet = SDL_CreateTexture(m_sdl, format, SDL_TEXTUREACCESS_TARGET, side, side);
    if (!sheet) {
        logWarning(LogCategory::Engine, "Scaled copies: no %dx%d sheet: %s", side, side, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(sheet, scaleMode);
    if (m_sheet) SDL_DestroyTexture(m_sheet);
    m_sheet = sheet;
    m_packer = ShelfPacker(side, side);
    m_copies.clear();
    return true;
}

bool ScaledCopies::copy(const SDL_Rect& part, const SDL_Rect& at) {
    // The source's modulation and blending are the batch's business; they are set again before it draws.
    SDL_SetTextureBlendMode(m_source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(m_source, 255, 255, 255);
    SDL_SetTextureAlphaMod(m_source, 255);
    SDL_Texture* previous = SDL_GetRenderTarget(m_sdl);
    const bool copied =
        SDL_SetRenderTarget(m_sdl, m_sheet) == 0 && SDL_RenderCopy(m_sdl, m_source, &part, &at) == 0;
    SDL_SetRenderTarget(m_sdl, previous);
    return copied;
}

}  // namespace eng
