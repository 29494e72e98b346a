/*
 * Runs an application in an SDL window from library start-up to shutdown, returning 0 after a
 * normal run and 1 when start-up fails. The product and directories are set before the window is
 * made, and the application launches once the loop object exists. Failure paths undo what was
 * already created, and teardown runs in reverse order of creation.
 */
#include "engine/DesktopHost.h"

#include <SDL.h>

#include "HostSupport.h"
#include "InputRouting.h"
#include "WindowLoop.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/EngineResources.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PluginManager.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"

namespace eng {
namespace {

// SDL allocates the returned path, so it is copied and then freed with SDL_free. An empty result
// means no product name or no path from SDL.
std::string preferencePath(const std::string& productName) {
    if (productName.empty()) return {};
    char* path = SDL_GetPrefPath("", productName.c_str());
    if (!path) return {};
    std::string result(path);
    SDL_free(path);
    return result;
}

}  // namespace

int DesktopHost::run(Application& application, const Options& options) {
    // Touch screens deliver touches; the mouse is our one finger. Neither should pretend to be the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!host::initLibraries(nullptr)) {
        host::quitLibraries();
        return 1;
    }
    Clock::useReal();
    host::startInForeground();
    // The product name selects the log threshold's environment variable, so this precedes the
    // logging below.
    Product::makeCurrent(options.product);
    FileUtils::setAssetDirectory(host::resolveAssetDirectory(options.assetDirectory, options.product));
    FileUtils::setUserDataDirectory(options.userDataDirectory.empty() ? preferencePath(options.product.name)
                                                                      : options.userDataDirectory);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.product.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.windowWidth, options.windowHeight, flags);
    if (!window) {
        logError(LogCategory::Engine, "No window: %s", SDL_GetError());
        host::quitLibraries();
        return 1;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing when no accelerated renderer with vsync can be made.
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        logError(LogCategory::Engine, "No renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        host::quitLibraries();
        return 1;
    }

    int exitCode = 0;
    {
        // The inner scope destroys the loop before the SDL renderer and window it was given.
        WindowLoop loop(window, sdl);
        if (application.applicationDidFinishLaunching())
            loop.run();
        else
            exitCode = 1;
        // Runs even when the launch failed, while the SDL renderer still exists.
        releaseEngineResources();
    }
    PluginManager::instance().unloadAll();
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    host::quitLibraries();
    return exitCode;
}

}  // namespace eng
