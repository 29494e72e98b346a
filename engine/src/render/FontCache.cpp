// The font cache keeps fonts open for the whole run; labels only borrow them.
#include "render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

std::map<std::pair<std::string, int>, TTF_Font*>& FontCache::fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> s_fonts;
    return s_fonts;
}

TTF_Font* FontCache::font(const std::string& file, float size) {
    const std::string path = FileUtils::fullPath(file);
    // Rounding lets near sizes share one open font: 11.6 and 12.4 both use 12 points. Sizes that
    // round to 0 are raised to 1.
    const int points = std::max(1, int(std::lround(size)));
    const auto key = std::make_pair(path, points);
    const auto found = fonts().find(key);
    if (found != fonts().end()) return found->second;
    TTF_Font* opened = TTF_WasInit() ? TTF_OpenFont(path.c_str(), points) : nullptr;
    if (!opened) {
        logError(LogCategory::Content, "Font %s (size %d) cannot be opened: %s", file.c_str(), points,
                 TTF_WasInit() ? TTF_GetError() : "the font library is not started");
    }
    fonts()[key] = opened;
    return opened;
}

// Pointers handed out earlier are dead after this, so callers must ask font() again instead of
// keeping them. Remembered failures are forgotten too, which gives those fonts another try.
void FontCache::closeAll() {
    for (auto& entry : fonts()) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    fonts().clear();
}

}  // namespace eng
