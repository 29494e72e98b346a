// Writing pixels to image files (screenshots).
#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// Writes `surface` as a PNG file at `path` (used as given). False, with a log line, when it cannot.
bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace eng
