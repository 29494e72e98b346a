// The loop of a host with a window: SDL's events become touches, keys and background notices, and a
// frame is updated and drawn when one is due. The desktop runs it as a blocking loop; the browser calls
// step() once per animation frame.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/Renderer.h"

namespace eng {

class WindowLoop {
public:
    WindowLoop(SDL_Window* window, SDL_Renderer* sdl);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Steps until the game ends, sleeping between frames and while in the background.
    void run();
    // One pass: handles the waiting events, then updates and draws a frame if one is due. `mayWait`
    // lets it sleep for events while nothing is animating (never in a browser, which must get control
    // back at once).
    void step(bool mayWait);
    // Whether the host covers the game while its window shows (a page's message over it): the game is
    // in the background while its window is hidden or minimised or it is covered.
    void setCovered(bool covered);

private:
    void updateFrameSize();
    Vec2 sceneFromWindow(int x, int y) const;
    Vec2 sceneFromTouch(float nx, float ny) const;
    static int fingerId(SDL_FingerID id);
    void handle(const SDL_Event& e);
    void handleFinger(const SDL_TouchFingerEvent& finger) const;
    void handleWindow(const SDL_WindowEvent& w);
    static int SDLCALL watchWindow(void* loop, SDL_Event* event);
    void updateAway() const;
    void handleKey(SDL_Keycode key) const;
    void toggleFullscreen() const;

    SDL_Window* m_window;
    SDL_Renderer* m_sdl;
    Renderer m_renderer;
    uint64_t m_last = 0;
    bool m_mouseDown = false;
    bool m_hidden = false;
    bool m_covered = false;
};

}  // namespace eng
