// The small offscreen target the fuzz programs draw to: SDL's software renderer on a 64 × 48 surface
// (video on the dummy driver, PNG loading started), made the current renderer so that textures loaded
// afterwards really draw. A frame goes through the same node and renderer code as a game frame.
#pragma once

#include "engine/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {
class Node;
}

namespace fuzz {

class FuzzScreen {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    static FuzzScreen& instance();

    // Draws `root` once as a scene would; returns the frame's draw calls.
    int drawFrame(eng::Node& root);
    // For targets that draw without a node between beginFrame and endFrame.
    eng::Renderer& renderer() { return *m_renderer; }

private:
    FuzzScreen();
    ~FuzzScreen();
    FuzzScreen(const FuzzScreen&) = delete;
    FuzzScreen& operator=(const FuzzScreen&) = delete;

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    eng::Renderer* m_renderer = nullptr;
};

}  // namespace fuzz
