#include "JsonText.h"

#include <cstdio>

namespace analyticsplugin {
namespace {

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

bool inRange(const std::string& text, size_t at, unsigned char low, unsigned char high) {
    if (at >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= low && c <= high;
}

}  // namespace

size_t JsonText::multibyteLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Second-byte ranges exclude overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (!inRange(text, at + 1, secondLow, secondHigh)) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!inRange(text, at + i, 0x80, 0xBF)) return 0;
    return length;
}

void JsonText::appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out += escape;
    } else {
        out += char(c);
    }
}

std::string JsonText::quoted(const std::string& text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            appendEscaped(out, c);
            ++at;
        } else if (const size_t length = multibyteLength(text, at)) {
            out.append(text, at, length);
            at += length;
        } else {
            out += kReplacementCharacter;
            ++at;
        }
    }
    out += '"';
    return out;
}

}  // namespace analyticsplugin
