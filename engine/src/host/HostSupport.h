// Set-up shared by the desktop and headless hosts: SDL's libraries and the asset folder.
#pragma once

#include <string>

#include "engine/Product.h"

namespace eng::host {

// Starts SDL (video, events and timers, with the given video driver unless the environment names one),
// SDL_image's PNG support and SDL_ttf. False, with a log line, when SDL's video cannot start; the
// image and font libraries are started all the same (quitLibraries() undoes both cases).
bool initLibraries(const char* videoDriverHint);
void quitLibraries();

// The asset folder to use: the given one, else the product's installed one beside the program
// (../share/<name>/assets), else the product's build tree's (FileUtils adds the final slash).
std::string resolveAssetDirectory(const std::string& requested, const Product& product);
// Whether FileUtils' asset folder exists; an error line names it when not, since nothing can load.
bool assetDirectoryExists();

}  // namespace eng::host
