// Greedy word wrapping (as many words on a line as fit, then the next line) and line measuring.
#include "render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace eng {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é", the bytes C3 A9, the
// mask gives C0 for the first and 80 for the second.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Text that SDL_ttf cannot measure counts as not fitting.
bool TextLayout::fits(TTF_Font* font, const std::string& text, float width) {
    int measured = 0;
    return TTF_SizeUTF8(font, text.c_str(), &measured, nullptr) == 0 && float(measured) <= width;
}

size_t TextLayout::fittingPrefix(TTF_Font* font, const std::string& word, float width) {
    size_t best = 0;
    for (size_t end = 1; end <= word.size(); ++end) {
        // Cuts only where a character ends: for "été", the bytes C3 A9 74 C3 A9, the ends tried
        // are 2, 3 and 5.
        if (end < word.size() && isContinuationByte(word[end])) continue;
        // The first character is taken without measuring, however narrow the line. The result is
        // then at least one byte for a non-empty word, which is what lets the cutting loop in
        // wrapParagraph end.
        if (best > 0 && !fits(font, word.substr(0, end), width)) break;
        best = end;
    }
    return best;
}

void TextLayout::wrapParagraph(TTF_Font* font, const std::string& paragraph, float width, std::string& out) {
    std::string line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        const size_t space = paragraph.find(' ', start);
        std::string word =
            paragraph.substr(start, space == std::string::npos ? std::string::npos : space - start);
        // One past the end stops the loop after the last word. A start equal to the size still
        // runs once, so a trailing space yields an empty last word and stays in the line.
        start = space == std::string::npos ? paragraph.size() + 1 : space + 1;
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(font, candidate, width)) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            out += line + "\n";
            line.clear();
        }
        // A word too wide for a line of its own is cut into pieces that fit.
        while (!word.empty() && !fits(font, word, width)) {
            const size_t piece = fittingPrefix(font, word, width);
            out += word.substr(0, piece) + "\n";
            word.erase(0, piece);
        }
        // The rest of a cut word opens the next line, and following words may still join it.
        line = word;
    }
    out += line;
}

std::string TextLayout::wrap(TTF_Font* font, const std::string& text, float width) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        wrapParagraph(font, text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                      width, out);
        // Text that ends in a line break gives one last empty paragraph, so the break is kept.
        if (end == std::string::npos) return out;
        out += "\n";
        start = end + 1;
    }
}

Size TextLayout::measure(TTF_Font* font, const std::string& lines) {
    int widest = 0;
    int count = 0;
    size_t start = 0;
    while (true) {
        const size_t end = lines.find('\n', start);
        const std::string line =
            lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int width = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &width, nullptr) == 0)
            widest = std::max(widest, width);
        // Empty lines count towards the height: "a\n\nb" is three lines high, and empty text is
        // one.
        ++count;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return Size(float(widest), float(count * TTF_FontLineSkip(font)));
}

std::string TextLayout::forRendering(const std::string& lines) {
    return !lines.empty() && lines.back() == '\n' ? lines + " " : lines;
}

}  // namespace eng
