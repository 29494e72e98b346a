// The engine sandbox: a scene of the engine's pieces (sprites, labels, actions, touches) to look at by
// hand while working on the engine, out of the game's way.
// Usage: brisavel-sandbox [--assets DIR] [--screenshot FILE]
// (with a file: headless, 120 frames, then the PNG; the run fails when content could not be loaded)
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ZApplication.h"
#include "engine/DesktopHost.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"
#include "engine/Product.h"
#include "sandbox/DemoApplication.h"

namespace {

constexpr const char* kUsage = "Usage: brisavel-sandbox [--assets DIR] [--screenshot FILE]\n";

int runHeadless(DemoApplication& app, const std::string& assets, const std::string& screenshot) {
    eng::HeadlessHost::Options options;
    options.drawEveryFrame = false;
    options.assetDirectory = assets;
    eng::HeadlessHost host(options);
    if (!host.launch(app)) return 1;
    host.runFrames(120);
    if (!host.writeScreenshot(screenshot)) return 1;
    // The log has named each file that could not be loaded.
    return eng::logCount(eng::LogCategory::Content, eng::LogPriority::Error) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The game's content and folders: the demo shows the engine with the game's pictures and fonts.
    eng::Product::makeCurrent(ZApplication::product());
    std::string assets;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--assets") == 0) {
            assets = argv[++i];
        } else if (hasValue && std::strcmp(argv[i], "--screenshot") == 0) {
            screenshot = argv[++i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    DemoApplication app;
    if (!screenshot.empty()) return runHeadless(app, assets, screenshot);
    eng::DesktopHost::Options options;
    options.assetDirectory = assets;
    return eng::DesktopHost::run(app, options);
}
