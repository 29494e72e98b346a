#include "HostSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng::host {

bool initLibraries(const char* videoDriverHint) {
    if (videoDriverHint && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriverHint);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    if (!started) logError(LogCategory::Engine, "SDL could not start: %s", SDL_GetError());
    // Images and fonts need no display: a headless run without a video driver still has them.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        logError(LogCategory::Engine, "PNG support missing: %s", IMG_GetError());
    if (!TTF_WasInit() && TTF_Init() != 0)
        logError(LogCategory::Engine, "TrueType support missing: %s", TTF_GetError());
    return started;
}

void quitLibraries() {
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

std::string resolveAssetDirectory(const std::string& requested, const Product& product) {
    if (!requested.empty()) return requested;
    // An installed program finds its content beside bin/ in share/; one run from the build tree finds
    // the source tree's.
    char* base = product.name.empty() ? nullptr : SDL_GetBasePath();
    if (base) {
        const std::string installed = std::string(base) + "../share/" + product.name + "/assets";
        SDL_free(base);
        std::error_code ignored;
        if (std::filesystem::is_directory(installed, ignored)) return installed;
    }
    return product.builtAssetDirectory;
}

bool assetDirectoryExists() {
    const std::string& folder = FileUtils::assetDirectory();
    std::error_code ignored;
    if (std::filesystem::is_directory(folder, ignored)) return true;
    logError(LogCategory::Content, "Asset folder \"%s\" does not exist", folder.c_str());
    return false;
}

}  // namespace eng::host
