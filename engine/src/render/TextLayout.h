// Line breaking and measuring of label text with a font at design size. Labels lay their text out
// once with it and then render the same lines at any pixel scale, so line breaks and sizes never
// change with the window size.
#pragma once

#include <string>

#include "engine/Types.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TextLayout {
public:
    // `text` with a line break put wherever the next word would pass `width`; existing breaks are
    // kept, and a word wider than the whole line is broken between characters.
    static std::string wrap(TTF_Font* font, const std::string& text, float width);
    // The size SDL_ttf gives these lines: the widest line by the number of lines.
    static Size measure(TTF_Font* font, const std::string& lines);
    // The lines as SDL_ttf must be given them: it draws a final line break as a glyph instead of
    // starting an empty line, so that line gets a space.
    static std::string forRendering(const std::string& lines);

private:
    static void wrapParagraph(TTF_Font* font, const std::string& paragraph, float width, std::string& out);
    static bool fits(TTF_Font* font, const std::string& text, float width);
    // The longest start of `word` (whole UTF-8 characters, at least one) that fits `width`.
    static size_t fittingPrefix(TTF_Font* font, const std::string& word, float width);
};

}  // namespace eng
