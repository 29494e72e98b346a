// The window's events as the background and foreground notices: a window manager, a browser tab or a
// phone sends them in different pairs and orders, and the game must pause and resume once each.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "engine/Application.h"
#include "engine/DesktopHost.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {

// Once launched, queues the given window events and then a quit; notes each notice as 'B' or 'F'.
class WindowEventsApp : public eng::Application {
public:
    explicit WindowEventsApp(std::vector<Uint8> events) : m_events(std::move(events)) {}

    bool applicationDidFinishLaunching() override {
        eng::SceneManager::instance().runWithScene(eng::Scene::create());
        for (const Uint8 event : m_events) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = event;
            SDL_PushEvent(&e);
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    }
    void applicationDidEnterBackground() override { notices += 'B'; }
    void applicationWillEnterForeground() override { notices += 'F'; }

    std::string notices;

private:
    std::vector<Uint8> m_events;
};

struct Case {
    const char* what;
    std::vector<Uint8> events;
    const char* notices;
};

TEST(DesktopHostWindowEvents, EachWayOfLeavingAndComingBackSendsOneNoticeEach) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no window under node; the page test covers the browser's tab";
#endif
    const Case cases[] = {
        {"hidden and shown (a browser tab, some window managers)",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         "BF"},
        {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, "BF"},
        {"minimised as hidden, restored as shown",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         "BF"},
        {"twice away and back",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN,
          SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         "BFBF"},
        {"restored from maximised, never away", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, ""},
        {"left in the background", {SDL_WINDOWEVENT_HIDDEN}, "B"},
        {"a new window after one left in the background",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         "BF"},
    };
    const TemporaryFolder data("brisavel-window-events");
    ASSERT_TRUE(data.made());
    for (const Case& c : cases) {
        WindowEventsApp app(c.events);
        eng::DesktopHost::Options options;
        options.windowWidth = 320;
        options.windowHeight = 200;
        options.userDataDirectory = data.path() + "/";
        ASSERT_EQ(eng::DesktopHost::run(app, options), 0) << c.what;
        // Each case is a new window: the one left in the background does not carry over.
        EXPECT_EQ(app.notices, c.notices) << c.what;
    }
}

// Resizes its window once launched (as a player dragging its edge does), then quits; notes the frame
// sizes that the resize notices report.
class ResizingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::SceneManager::instance().runWithScene(eng::Scene::create());
        SDL_Window* window = SDL_GetWindowFromID(1);
        for (Uint32 id = 1; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
        if (!window) return false;
        SDL_SetWindowSize(window, 400, 300);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationDidChangeFrameSize() override {
        const eng::Size frame = eng::SceneManager::instance().getFrameSize();
        sizes.push_back(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
    }

    std::vector<std::string> sizes;
};

TEST(DesktopHostWindowEvents, AResizedWindowTellsTheApplicationItsNewFrameOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no window under node; the page test covers the browser's page";
#endif
    const TemporaryFolder data("brisavel-window-events");
    ASSERT_TRUE(data.made());
    ResizingApp app;
    eng::DesktopHost::Options options;
    options.windowWidth = 320;
    options.windowHeight = 200;
    options.userDataDirectory = data.path() + "/";
    ASSERT_EQ(eng::DesktopHost::run(app, options), 0);
    EXPECT_EQ(app.sizes, std::vector<std::string>{"400x300"})
        << "not the launch's size, which the launch reads";
}

}  // namespace
