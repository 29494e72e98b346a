#include "HostSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Log.h"

namespace eng::host {

bool initLibraries(const char* videoDriverHint) {
    if (videoDriverHint && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriverHint);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    if (!started) log("SDL could not start: %s", SDL_GetError());
    // Images and fonts need no display: a headless run without a video driver still has them.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) log("PNG support missing: %s", IMG_GetError());
    if (!TTF_WasInit() && TTF_Init() != 0) log("TrueType support missing: %s", TTF_GetError());
    return started;
}

void quitLibraries() {
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

std::string resolveAssetDirectory(const std::string& requested) {
    return requested.empty() ? std::string(BRISAVEL_DEFAULT_ASSET_DIR) : requested;
}

}  // namespace eng::host
