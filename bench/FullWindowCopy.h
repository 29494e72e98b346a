// The floor of a frame drawn by SDL's software renderer: one opaque copy of a texture as large as the
// output, the least a frame that covers the window can cost on this machine. Benchmarks time it beside
// their frames, in the same run.
#pragma once

#include <SDL2/SDL.h>

namespace bench {

// One opaque copy of a texture as large as the output of `sdl`, drawn and flushed.
class FullWindowCopy {
public:
    explicit FullWindowCopy(SDL_Renderer* sdl) : m_sdl(sdl) {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(sdl, &width, &height);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!picture) {
            return;
        }
        SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 40, 90, 160, 255));
        m_texture = SDL_CreateTextureFromSurface(sdl, picture);
        SDL_FreeSurface(picture);
        if (m_texture) {
            SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        }
    }
    ~FullWindowCopy() {
        if (m_texture) {
            SDL_DestroyTexture(m_texture);
        }
    }
    bool ready() const { return m_texture != nullptr; }
    void draw() {
        SDL_RenderCopy(m_sdl, m_texture, nullptr, nullptr);
        SDL_RenderFlush(m_sdl);
    }

private:
    SDL_Renderer* m_sdl;
    SDL_Texture* m_texture = nullptr;
};

}  // namespace bench
