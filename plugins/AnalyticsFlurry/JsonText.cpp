/*
 * Builds a JSON string in one pass, with quoted stepping through the text a code point at a time,
 * passing ASCII to appendEscaped and copying longer sequences byte for byte.
 */
#include "plugins/AnalyticsFlurry/JsonText.h"

#include <cstdio>

#include "services/Utf8.h"

namespace analyticsplugin {
namespace {

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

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
    // The loop has no step of its own: Utf8::next moves `at`, on failure too. For a two-byte
    // character at 3, start stays 3, `at` becomes 5 and bytes 3 and 4 are copied.
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        char32_t code = 0;
        if (!eng::Utf8::next(text, at, code))
            out += kReplacementCharacter;  // `at` moved past the one byte
        else if (code < 0x80)
            appendEscaped(out, static_cast<unsigned char>(code));
        else
            out.append(text, start, at - start);
    }
    out += '"';
    return out;
}

}  // namespace analyticsplugin
