// Runs the engine in a browser page (the web build only): the page's canvas is the window, at the
// pixel ratio the page reports and following the canvas's CSS size; the browser calls one frame per
// animation frame instead of a blocking loop. Content comes from the preloaded /assets, saved data
// lives in /data, which the page keeps in the browser's persistent storage.
#pragma once

#include <functional>
#include <string>

#include "engine/Product.h"

namespace eng {

class Application;

class WebHost {
public:
    struct Options {
        // Names the folders, the settings and the title; made current when the host starts.
        Product product = Product::current();
        std::string canvasSelector = "#canvas";
        std::string assetDirectory = "/assets";
        std::string userDataDirectory = "/data";
        // Called after each drawn frame with the milliseconds its update and drawing took.
        std::function<void(double)> onFrame;
    };

    // Launches the application and hands the frames to the browser; returns at once. False when the
    // window, the renderer or the launch failed (each with a log line).
    static bool start(Application& application, const Options& options);
};

}  // namespace eng
