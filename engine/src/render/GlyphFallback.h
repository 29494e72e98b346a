// Text made drawable with a font that lacks some of its characters (the page's fonts hold Latin only,
// and a typed or stored name can hold anything): each missing character is drawn as the replacement
// character U+FFFD, or as "?" where the font lacks that too, instead of the font's empty box. The text
// itself is kept as it is; only what is drawn and measured changes. Nothing is logged: a player's name
// in another script is no fault. Needs SDL_ttf.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class GlyphFallback {
public:
    // `text` with its characters that `font` has no glyph for replaced; line breaks and other controls
    // stay.
    static std::string drawable(TTF_Font* font, const std::string& text);
};

}  // namespace eng
