/*
 * Turns a raw name into the one to list: boardName trims it, has codePoints decode and count what
 * is left, and gives nothing when the count is outside 1 to kMaxNameCodePoints. A bad byte
 * sequence counts as -1, so the same range test refuses it.
 */
#include "server/PlayerName.h"

#include <cctype>

namespace online {
namespace {

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The number of code points of valid UTF-8 free of control characters, or -1.
int codePoints(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        unsigned int value = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3, value = lead & 0x0Fu;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, value = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            return -1;
        }
        if (i + length > text.size()) return -1;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return -1;
            value = (value << 6) | (next & 0x3Fu);
        }
        // Each length has a smallest value it may encode, so a character cannot be spelt in a
        // longer way: E0 81 81 decodes to 0x41, below 0x800, and is refused.
        const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
        // boardName has already trimmed tabs and line ends at the edges; one inside the name, such
        // as 0x09, is refused here.
        if (value < 0x20 || (value >= 0x7F && value < 0xA0)) return -1;
        i += length;
    }
    return count;
}

}  // namespace

std::optional<std::string> boardName(const std::string& raw) {
    size_t begin = 0;
    size_t end = raw.size();
    while (begin < end && isSpace(raw[begin])) ++begin;
    while (end > begin && isSpace(raw[end - 1])) --end;
    const std::string name = raw.substr(begin, end - begin);
    const int length = codePoints(name);
    if (length < 1 || length > kMaxNameCodePoints) return std::nullopt;
    return name;
}

}  // namespace online
