// The game's application object derives from this; the host calls the notices.
#pragma once

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();

    // Set up and run the first scene; return false to quit at once.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The frame (window or page) changed size after launch; the scene manager's frame size is the new
    // one. Without an override the design resolution stays and the frame letterboxes it.
    virtual void applicationDidChangeFrameSize() {}
};

}  // namespace eng
