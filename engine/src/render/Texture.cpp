// Textures: SDL textures on the current renderer, or size-only textures under the null renderer.
#include "engine/Texture.h"

#include <SDL.h>

#include <set>

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

std::set<Texture*>& liveTextures() {
    static std::set<Texture*> s_live;
    return s_live;
}

}  // namespace

Texture::Texture() {
    liveTextures().insert(this);
}

Texture::~Texture() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    liveTextures().erase(this);
}

int Texture::liveCount() {
    return int(liveTextures().size());
}

void Texture::detachFromRenderer(SDL_Renderer* renderer) {
    if (!renderer) return;
    for (Texture* texture : liveTextures()) {
        if (texture->m_renderer != renderer || !texture->m_texture) continue;
        SDL_DestroyTexture(texture->m_texture);
        texture->m_texture = nullptr;
        texture->m_renderer = nullptr;
    }
}

Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) {
        log("Texture %s: no pixels to make it from", name.c_str());
        return nullptr;
    }
    Renderer* renderer = Renderer::current();
    SDL_Renderer* sdl = renderer ? renderer->sdl() : nullptr;
    SDL_Texture* sdlTexture = nullptr;
    if (sdl) {
        sdlTexture = SDL_CreateTextureFromSurface(sdl, surface);
        if (!sdlTexture) {
            log("Texture %s: cannot be made: %s", name.c_str(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    }
    auto* texture = new Texture();
    texture->m_texture = sdlTexture;
    texture->m_renderer = sdlTexture ? sdl : nullptr;
    texture->m_width = surface->w;
    texture->m_height = surface->h;
    texture->m_name = name;
    texture->autorelease();
    return texture;
}

}  // namespace eng
