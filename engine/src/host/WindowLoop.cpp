#include "WindowLoop.h"

#include <algorithm>

#include "HostSupport.h"
#include "InputRouting.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextInput.h"
#include "engine/Touch.h"

namespace eng {
namespace {

// Finger ids from touch screens are offset so they never collide with the mouse's finger 0.
constexpr int kMouseFinger = 0;
constexpr int kFirstTouchFinger = 1;

}  // namespace

WindowLoop::WindowLoop(SDL_Window* window, SDL_Renderer* sdl)
    : m_window(window), m_sdl(sdl), m_renderer(sdl), m_last(SDL_GetPerformanceCounter()) {
    Renderer::setCurrent(&m_renderer);
    // Making the renderer may have recreated the window, which hides and shows it: those events are
    // the set-up's, not a player leaving, and the frame size is read here anyway.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    updateFrameSize();
    SDL_AddEventWatch(&WindowLoop::watchWindow, this);
}

WindowLoop::~WindowLoop() {
    SDL_DelEventWatch(&WindowLoop::watchWindow, this);
    Renderer::setCurrent(nullptr);
}

// Leaving and coming back are acted on as the host reports them, not at the next frame: a hidden
// browser tab gets no frame until it shows again, and must fall silent and pause at once.
int SDLCALL WindowLoop::watchWindow(void* data, SDL_Event* event) {
    auto* loop = static_cast<WindowLoop*>(data);
    if (event->type != SDL_WINDOWEVENT) return 0;
    switch (event->window.event) {
        // A window manager may send only one of each pair, a browser tab only HIDDEN and SHOWN; the
        // notices are sent once however many of them come.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            loop->m_hidden = true;
            loop->updateAway();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            loop->m_hidden = false;
            loop->updateAway();
            break;
        default:
            break;
    }
    return 0;
}

void WindowLoop::run() {
    while (!SceneManager::instance().hasEnded()) step(true);
}

void WindowLoop::step(bool mayWait) {
    SDL_Event event;
    // Read before the events are handled and asked again below, because a handler may change it in
    // between.
    const bool animating = SceneManager::instance().isAnimating();
    // In the background nothing is drawn: sleep until the system wakes us.
    if (mayWait && !animating && SDL_WaitEventTimeout(&event, 100)) handle(event);
    while (SDL_PollEvent(&event)) handle(event);

    const uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed = double(now - m_last) / double(SDL_GetPerformanceFrequency());
    const double interval = SceneManager::instance().getAnimationInterval();
    if (!SceneManager::instance().isAnimating()) {
        // Moving the mark while paused keeps the pause out of the first frame after it.
        m_last = now;
        return;
    }
    // A frame counts as due slightly early: with a 20 ms interval, from 18 ms on. Without the
    // margin, a browser callback arriving just short of the interval would be wasted and the frame
    // would wait for the next one. m_last stays put here, so the time goes on adding up.
    if (elapsed < interval * 0.9) {
        // Sleeps a millisecond less than what is left, as a delay may overrun: 5.5 ms into a 20 ms
        // interval it asks for 13 ms.
        if (mayWait) SDL_Delay(Uint32(std::max(0.0, (interval - elapsed) * 1000.0 - 1.0)));
        return;
    }
    m_last = now;
    // A long stall (a debugger, a dragged window) must not make the simulation jump.
    SceneManager::instance().drawFrame(m_renderer, float(std::min(elapsed, 0.25)));
    SDL_RenderPresent(m_sdl);
}

void WindowLoop::updateFrameSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_sdl, &w, &h);
    SceneManager& scenes = SceneManager::instance();
    const Size before = scenes.getFrameSize();
    const Size now{static_cast<float>(w), static_cast<float>(h)};
    scenes.setFrameSize(now);
    // Not for the first size, which the launch reads itself.
    const bool changed = before.width > 0.f && (before.width != now.width || before.height != now.height);
    if (changed && Application::instance()) Application::instance()->applicationDidChangeFrameSize();
}

// Window coordinates (points) → frame pixels → scene.
Vec2 WindowLoop::sceneFromWindow(int x, int y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_sdl, &pw, &ph);
    // On a high-density screen the two sizes differ: in a window 800 points wide with 1600 pixels
    // of output, x = 100 becomes pixel 200.
    const Vec2 pixel(float(x) * float(pw) / float(ww), float(y) * float(ph) / float(wh));
    return SceneManager::instance().convertFramePointToScene(pixel);
}

Vec2 WindowLoop::sceneFromTouch(float nx, float ny) const {
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(m_sdl, &pw, &ph);
    return SceneManager::instance().convertFramePointToScene(Vec2(nx * float(pw), ny * float(ph)));
}

int WindowLoop::fingerId(SDL_FingerID id) {
    return kFirstTouchFinger + int(id & 0x3fffffff);
}

void WindowLoop::handle(const SDL_Event& e) {
    TouchDispatcher& touches = TouchDispatcher::instance();
    switch (e.type) {
        case SDL_QUIT:
            SceneManager::instance().end();
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            host::enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            host::enterForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                m_mouseDown = true;
                touches.touchBegan(kMouseFinger, sceneFromWindow(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                touches.touchMoved(kMouseFinger, sceneFromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (m_mouseDown && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                m_mouseDown = false;
                touches.touchEnded(kMouseFinger, sceneFromWindow(e.button.x, e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(e.tfinger);
            break;
        case SDL_KEYDOWN:
            handleKey(e.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            TextInput::insertText(e.text.text);
            break;
        default:
            break;
    }
}

void WindowLoop::handleFinger(const SDL_TouchFingerEvent& finger) const {
    TouchDispatcher& touches = TouchDispatcher::instance();
    const int id = fingerId(finger.fingerId);
    const Vec2 location = sceneFromTouch(finger.x, finger.y);
    if (finger.type == SDL_FINGERDOWN)
        touches.touchBegan(id, location);
    else if (finger.type == SDL_FINGERMOTION)
        touches.touchMoved(id, location);
    else
        touches.touchEnded(id, location);
}

void WindowLoop::handleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        default:
            break;
    }
}

void WindowLoop::setCovered(bool covered) {
    m_covered = covered;
    updateAway();
}

void WindowLoop::updateAway() const {
    if (m_hidden || m_covered)
        host::enterBackground();
    else
        host::enterForeground();
}

void WindowLoop::handleKey(SDL_Keycode key) const {
    switch (key) {
        case SDLK_F11:
            toggleFullscreen();
            break;
#ifndef __EMSCRIPTEN__
        // In a browser Escape leaves full screen and must not end the game; a page has no back key.
        case SDLK_ESCAPE:
#endif
        case SDLK_AC_BACK:
            host::dispatchBackKey();
            break;
        case SDLK_BACKSPACE:
            TextInput::deleteBackward();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            TextInput::returnPressed();
            break;
        default:
            break;
    }
}

void WindowLoop::toggleFullscreen() const {
    // The state is read from the window itself, so it stays right when something else changes the
    // mode.
    const bool fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logError(LogCategory::Engine, "Full screen cannot be toggled: %s", SDL_GetError());
}

}  // namespace eng
