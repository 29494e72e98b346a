// Runs the engine in an SDL window: resizable, letterboxed to the design resolution, vsync; the mouse
// is one finger, touch events are touches, Escape and the Android back key are the back key, and
// minimise/restore, hide/show (a browser tab's visibility too) and the mobile app events are the
// background/foreground notices, each sent once however many of those events come.
#pragma once

#include <string>

#include "engine/Product.h"

namespace eng {

class Application;

class DesktopHost {
public:
    struct Options {
        // Names the folders, the settings and the title; made current when the host starts.
        Product product = Product::current();
        int windowWidth = 1280;
        int windowHeight = 800;
        bool fullscreen = false;
        std::string assetDirectory;     // empty: the product's installed content, else its build tree's
        std::string userDataDirectory;  // empty: SDL's preference path for the product
    };

    // Runs until the game ends or the window closes; returns the process exit code.
    static int run(Application& application, const Options& options);
};

}  // namespace eng
