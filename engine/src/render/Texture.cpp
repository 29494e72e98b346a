// Textures: SDL textures on the current renderer, or size-only textures under the null renderer.
#include "engine/Texture.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace eng {

namespace {
int s_liveTextures = 0;
}

Texture::Texture() { ++s_liveTextures; }

Texture::~Texture() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    --s_liveTextures;
}

int Texture::liveCount() { return s_liveTextures; }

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
    texture->m_width = surface->w;
    texture->m_height = surface->h;
    texture->m_name = name;
    texture->autorelease();
    return texture;
}

}  // namespace eng
