/*
 * Decodes, encodes, counts and trims UTF-8 held in strings, keeping no state. Decoding validates:
 * sequenceLength judges the lead byte and bounds the second, and next checks the rest. Counting
 * and trimming look only at continuation bytes, so they rely on text that is already valid, such
 * as append builds from codes that next returned.
 */
#include "services/Utf8.h"

namespace eng {
namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

// Returns 0 for a byte that cannot lead: continuation bytes, 0xC0 and 0xC1 (overlong) and anything
// above 0xF4. The bounds matter only for lengths above 1.
size_t Utf8::sequenceLength(unsigned char lead, unsigned char& secondLow, unsigned char& secondHigh) {
    secondLow = 0x80;
    secondHigh = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) secondLow = 0xA0;   // overlong below U+0800
        if (lead == 0xED) secondHigh = 0x9F;  // UTF-16 surrogates
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) secondLow = 0x90;   // overlong below U+10000
        if (lead == 0xF4) secondHigh = 0x8F;  // past U+10FFFF
        return 4;
    }
    return 0;
}

bool Utf8::next(const std::string& text, size_t& at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    unsigned char secondLow = 0, secondHigh = 0;
    const size_t length = sequenceLength(lead, secondLow, secondHigh);
    // The length is checked against the end before any following byte is read.
    bool valid = length > 0 && at + length <= text.size();
    if (valid && length > 1) {
        const auto second = static_cast<unsigned char>(text[at + 1]);
        valid = second >= secondLow && second <= secondHigh;
        for (size_t i = 2; valid && i < length; ++i)
            valid = isContinuation(static_cast<unsigned char>(text[at + i]));
    }
    if (!valid) {
        // Stepping one byte lets decoding recover: in E2 82 41 the first two bytes fail in turn
        // and 41 is still read as "A".
        ++at;
        return false;
    }
    static constexpr unsigned char kLeadMasks[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
    code = lead & kLeadMasks[length];
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += length;
    return true;
}

// Does not validate the code. U+00E9 takes the second branch and becomes C3 A9.
void Utf8::append(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | (code >> 6));
        text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | (code >> 18));
        text += char(0x80 | ((code >> 12) & 0x3F));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

size_t Utf8::length(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

bool Utf8::removeLast(std::string& text) {
    if (text.empty()) return false;
    // Steps back to the lead byte: in 61 C3 A9 it goes from A9 to C3, and the erase leaves 61.
    size_t end = text.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) --end;
    text.erase(end);
    return true;
}

}  // namespace eng
