// The engine sandbox: a scene of the engine's pieces (sprites, labels, actions, touches) to look at by
// hand while working on the engine, out of the game's way.
// Usage: brisavel-sandbox [--screenshot FILE]   (with a file: headless, 120 frames, then the PNG)
#include <cstdio>
#include <cstring>

#include "DemoApplication.h"
#include "engine/DesktopHost.h"
#include "engine/HeadlessHost.h"

int main(int argc, char** argv) {
    DemoApplication app;
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        eng::HeadlessHost::Options options;
        options.drawEveryFrame = false;
        eng::HeadlessHost host(options);
        if (!host.launch(app)) return 1;
        host.runFrames(120);
        return host.writeScreenshot(argv[2]) ? 0 : 1;
    }
    if (argc != 1) {
        std::fputs("Usage: brisavel-sandbox [--screenshot FILE]\n", stderr);
        return 2;
    }
    return eng::DesktopHost::run(app, eng::DesktopHost::Options{});
}
