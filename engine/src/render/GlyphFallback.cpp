/*
 * Walks the text one code point at a time, copying what the font can draw and substituting the
 * rest.
 */
#include "render/GlyphFallback.h"

#include <SDL_ttf.h>

#include "services/Utf8.h"

namespace eng {

namespace {
constexpr char32_t kReplacementCharacter = 0xFFFD;
}

std::string GlyphFallback::drawable(TTF_Font* font, const std::string& text) {
    std::string result;
    result.reserve(text.size());
    size_t at = 0;
    // Utf8::next must advance `at` on malformed bytes too, or this loop never ends.
    while (at < text.size()) {
        const size_t start = at;
        char32_t code = 0;
        const bool valid = Utf8::next(text, at, code);
        // Malformed bytes are copied unchanged, without a glyph lookup.
        if (!valid || code < 0x20 || TTF_GlyphIsProvided32(font, code)) {
            result.append(text, start, at - start);
        } else if (TTF_GlyphIsProvided32(font, kReplacementCharacter)) {
            // Takes three bytes, so replacing two-byte characters can outgrow the reserve.
            Utf8::append(result, kReplacementCharacter);
        } else {
            result += '?';
        }
    }
    return result;
}

}  // namespace eng
