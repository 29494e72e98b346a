// Set-up shared by the desktop and headless hosts: SDL's libraries, the folders, the first scene.
#pragma once

#include <string>

namespace eng::host {

// Initialises SDL (video and events with the given driver hint), SDL_image and SDL_ttf once per process use.
bool initLibraries(const char* videoDriverHint);
void quitLibraries();

// The asset folder to use: the given one, else the build's default.
std::string resolveAssetDirectory(const std::string& requested);

}  // namespace eng::host
