// PNG output through SDL_image.
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"

namespace eng {

bool writePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        log("Image %s: nothing to write", path.c_str());
        return false;
    }
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        log("Image %s cannot be written: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
