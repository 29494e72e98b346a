// Textures: SDL textures on the current renderer, or size-only textures under the null renderer.
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "render/ScaledCopies.h"

namespace eng {

namespace {

// Holds a plain pointer to each living Texture, put in by the constructor and taken out by the
// destructor, so detachFromRenderer can reach textures whatever holds them. The set owns nothing.
std::set<Texture*>& liveTextures() {
    static std::set<Texture*> s_live;
    return s_live;
}

}  // namespace

Texture::Texture() {
    liveTextures().insert(this);
}

Texture::~Texture() {
    // The scaled copies were built on m_texture, so they go before it. Left to the members' own
    // destruction, they would outlive it, because members are destroyed after this body.
    dropScaledCopies();
    if (m_texture) SDL_DestroyTexture(m_texture);
    liveTextures().erase(this);
}

int Texture::liveCount() {
    return int(liveTextures().size());
}

// Must run while the renderer still exists: SDL destroys a renderer's textures with it, and the
// pointers kept here would then dangle. A detached texture keeps its size and name but has no SDL
// texture, so it behaves like one made under the null renderer. Nothing joins or leaves the live
// set during the loop.
void Texture::detachFromRenderer(SDL_Renderer* renderer) {
    if (!renderer) return;
    for (Texture* texture : liveTextures()) {
        if (texture->m_renderer != renderer) continue;
        texture->dropScaledCopies();
        if (texture->m_texture) SDL_DestroyTexture(texture->m_texture);
        texture->m_texture = nullptr;
        texture->m_renderer = nullptr;
        texture->m_pendingPath.clear();  // its renderer is gone: nothing to decode for
    }
}

namespace {

// Textures filled region by region hold their pixels as the font library renders text.
constexpr Uint32 kRegionFormat = SDL_PIXELFORMAT_ARGB8888;

// Images without an alpha channel, a colour key or a palette (which may hold transparent colours).
bool hasOnlyOpaquePixels(SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    // Judged by the format, not pixel by pixel: an RGB24 surface counts as opaque, while an
    // ARGB8888 one does not, even if every alpha is 255.
    return !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format) &&
           !SDL_HasColorKey(surface);
}

SDL_Renderer* currentSdlRenderer() {
    Renderer* renderer = Renderer::current();
    return renderer ? renderer->sdl() : nullptr;
}

// An SDL texture of `surface` on `sdl`, sampled linearly; null (with a log line) when SDL cannot make it.
SDL_Texture* makeSdlTexture(SDL_Renderer* sdl, SDL_Surface* surface, const std::string& name) {
    SDL_Texture* sdlTexture = SDL_CreateTextureFromSurface(sdl, surface);
    if (!sdlTexture) {
        logError(LogCategory::Engine, "Texture %s: cannot be made: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    return sdlTexture;
}

}  // namespace

// Without an SDL renderer the result has only a size, a name and the opaque flag, and that is not
// a failure. Null means no surface, or a renderer that could not make the texture. The surface
// stays the caller's to free, and the result is autoreleased, so whoever keeps it must retain it.
Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) {
        logError(LogCategory::Engine, "Texture %s: no pixels to make it from", name.c_str());
        return nullptr;
    }
    SDL_Renderer* sdl = currentSdlRenderer();
    SDL_Texture* sdlTexture = sdl ? makeSdlTexture(sdl, surface, name) : nullptr;
    if (sdl && !sdlTexture) return nullptr;
    auto* texture = new Texture();
    texture->m_texture = sdlTexture;
    texture->m_renderer = sdlTexture ? sdl : nullptr;
    texture->m_width = surface->w;
    texture->m_height = surface->h;
    texture->m_opaque = hasOnlyOpaquePixels(surface);
    texture->m_name = name;
    texture->autorelease();
    return texture;
}

Texture* Texture::createBlank(int width, int height, const std::string& name) {
    SDL_Renderer* sdl = currentSdlRenderer();
    SDL_Texture* sdlTexture = nullptr;
    if (sdl) {
        // SDL's software renderer run-length encodes a static texture again on its first use after any
        // update, the whole texture each time; a streaming one it leaves alone. Elsewhere a streaming
        // texture would keep a copy of its pixels in memory for nothing.
        SDL_RendererInfo info;
        // A renderer that cannot be queried is treated as not software and gets a static texture.
        const bool software = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        const int access = software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        sdlTexture = SDL_CreateTexture(sdl, kRegionFormat, access, width, height);
        if (!sdlTexture) {
            logError(LogCategory::Engine, "Texture %s: cannot be made: %s", name.c_str(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    }
    auto* texture = new Texture();
    texture->m_texture = sdlTexture;
    texture->m_renderer = sdlTexture ? sdl : nullptr;
    texture->m_width = width;
    texture->m_height = height;
    texture->m_name = name;
    texture->autorelease();
    return texture;
}

// Never shrinks: each side becomes the larger of the old and the asked one, so a 200x200 texture
// asked for 100x300 becomes 200x300. Old pixels keep their pixel positions, but normalised texture
// coordinates change with the size and must be worked out again by the caller. On failure the old
// texture and size stay in use.
bool Texture::growTo(int width, int height) {
    width = std::max(width, m_width);
    height = std::max(height, m_height);
    if (!m_texture) {
        m_width = width;
        m_height = height;
        return true;
    }
    Uint32 format = 0;
    SDL_QueryTexture(m_texture, &format, nullptr, nullptr, nullptr);
    // The old pixels are drawn into the new texture, which must therefore be a render target.
    SDL_Texture* grown = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* previousTarget = SDL_GetRenderTarget(m_renderer);
    const SDL_Rect old{0, 0, m_width, m_height};
    // As they are: the tint and blending of the last draw are the renderer's business.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(m_texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(m_texture, 255);
    const bool copied = grown && SDL_SetRenderTarget(m_renderer, grown) == 0 &&
                        SDL_RenderCopy(m_renderer, m_texture, &old, &old) == 0;
    // Put back before the result is looked at, so a failed copy does not leave later drawing aimed
    // at the new texture.
    SDL_SetRenderTarget(m_renderer, previousTarget);
    if (!copied) {
        logError(LogCategory::Engine, "Texture %s cannot grow to %dx%d: %s", m_name.c_str(), width, height,
                 SDL_GetError());
        if (grown) SDL_DestroyTexture(grown);
        return false;
    }
    SDL_SetTextureScaleMode(grown, SDL_ScaleModeLinear);
    // These copies were made from the texture about to be destroyed; scaledCopies builds them
    // again from the new one when asked.
    dropScaledCopies();
    SDL_DestroyTexture(m_texture);
    m_texture = grown;
    m_width = width;
    m_height = height;
    return true;
}

bool Texture::updateRegion(int x, int y, SDL_Surface* surface) {
    if (!m_texture) return true;
    // A surface already in the region format is used directly, without a copy. That is why only a
    // surface made here is freed below, and the caller's never is.
    SDL_Surface* converted = surface->format->format == kRegionFormat
                                 ? surface
                                 : SDL_ConvertSurfaceFormat(surface, kRegionFormat, 0);
    if (!converted) {
        logError(LogCategory::Engine, "Texture %s: cannot take pixels: %s", m_name.c_str(), SDL_GetError());
        return false;
    }
    const bool copied = updateRegion(x, y, converted->w, converted->h, converted->pixels, converted->pitch);
    if (converted != surface) SDL_FreeSurface(converted);
    return copied;
}

// The pixels must already be in kRegionFormat, four bytes each, and pitch is the bytes from one
// row to the next: a tightly packed row 6 pixels wide has a pitch of 24. With no SDL texture there
// is nothing to fill and the call succeeds, which lets the text atlas be laid out without a
// renderer.
bool Texture::updateRegion(int x, int y, int width, int height, const void* argbPixels, int pitch) {
    if (!m_texture) return true;
    const SDL_Rect rect{x, y, width, height};
    if (SDL_UpdateTexture(m_texture, &rect, argbPixels, pitch) == 0) {
        for (ScaledCopies* copies : {m_scaledCopies.get(), m_convertedCopies.get()})
            if (copies) copies->forget(rect);
        return true;
    }
    logError(LogCategory::Engine, "Texture %s: cannot take pixels: %s", m_name.c_str(), SDL_GetError());
    return false;
}

// Only notes the path; the file is decoded at the first call of sdlTexture or loadPixels. Until
// then the given size stands for the image, and takePixels later refuses pixels of another size.
Texture* Texture::createDeferred(const std::string& path, int width, int height, const std::string& name) {
    auto* texture = new Texture();
    // Remembered now, so the later decoding uses this renderer even if another is current by then,
    // and detachFromRenderer can find the texture.
    texture->m_renderer = currentSdlRenderer();
    texture->m_pendingPath = path;
    texture->m_width = width;
    texture->m_height = height;
    texture->m_name = name;
    texture->autorelease();
    return texture;
}

ScaledCopies* Texture::scaledCopies(uint32_t format) {
    // Asking through sdlTexture decodes a deferred image first, so m_texture is set before copies
    // are built on it.
    if (!sdlTexture()) return nullptr;
    if (!format) {
        if (!m_scaledCopies) m_scaledCopies = std::make_unique<ScaledCopies>(m_renderer, m_texture, 0);
        return m_scaledCopies.get();
    }
    // Only one converted format is held at a time: asking for format A, then B, then A again
    // builds the copies three times. Format 0 has its own slot above and is not disturbed.
    if (!m_convertedCopies || m_convertedCopies->sheetFormat() != format)
        m_convertedCopies = std::make_unique<ScaledCopies>(m_renderer, m_texture, format);
    return m_convertedCopies.get();
}

void Texture::dropScaledCopies() {
    m_scaledCopies.reset();
    m_convertedCopies.reset();
}

SDL_Texture* Texture::sdlTexture() {
    if (!m_pendingPath.empty()) loadPixels();
    return m_texture;
}

bool Texture::loadPixels() {
    // With nothing pending, this repeats the outcome of the earlier decoding, or true if there was
    // none.
    if (m_pendingPath.empty()) return !m_broken;
    const std::string path = std::move(m_pendingPath);
    // A moved-from string need not be empty, and an empty path is what marks the decoding as done.
    // Clearing it before the load means a bad file is tried and logged once, not at every draw.
    m_pendingPath.clear();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface)
        logError(LogCategory::Content, "Texture %s cannot be decoded: %s", m_name.c_str(), IMG_GetError());
    m_broken = !surface || !takePixels(surface);
    if (surface) SDL_FreeSurface(surface);
    return !m_broken;
}

bool Texture::takePixels(SDL_Surface* surface) {
    // Callers have been using the header's size since createDeferred, so pixels of another size
    // would not match the coordinates worked out from it.
    if (surface->w != m_width || surface->h != m_height) {
        logError(LogCategory::Content,
                 "Texture %s: %dx%d pixels where its file's header says %dx%d; not drawn", m_name.c_str(),
                 surface->w, surface->h, m_width, m_height);
        return false;
    }
    m_opaque = hasOnlyOpaquePixels(surface);
    // Under the null renderer the decoding still counts as a success; there is just no SDL texture
    // to make.
    if (!m_renderer) return true;
    m_texture = makeSdlTexture(m_renderer, surface, m_name);
    return m_texture != nullptr;
}

}  // namespace eng
