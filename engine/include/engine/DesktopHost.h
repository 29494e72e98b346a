// Runs the engine in an SDL window: resizable, letterboxed to the design resolution, vsync; the mouse
// is one finger, touch events are touches, Escape and the Android back key are the back key, and
// minimise/restore (or the mobile app events) are the background/foreground notices.
#pragma once

#include <string>

namespace eng {

class Application;

class DesktopHost {
public:
    struct Options {
        int windowWidth = 1280;
        int windowHeight = 800;
        bool fullscreen = false;
        std::string title = "Brisavel";
        std::string assetDirectory;     // empty: the build's default asset folder
        std::string userDataDirectory;  // empty: SDL's preference path for the game
    };

    // Runs until the game ends or the window closes; returns the process exit code.
    static int run(Application& application, const Options& options);
};

}  // namespace eng
