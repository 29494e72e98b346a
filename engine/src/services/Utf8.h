// UTF-8 text by code points: decoding with validation (no overlong forms, no surrogates, nothing past
// U+10FFFF), encoding, counting, removing the last character, and upper case for the letters of the
// Latin-1 range (enough for names typed on a phone keyboard).
#pragma once

#include <string>

namespace eng {

class Utf8 {
public:
    // Decodes the character at `at` into `code` and moves `at` past it. For a byte that does not start
    // a valid sequence it returns false and moves `at` past that one byte.
    static bool next(const std::string& text, size_t& at, char32_t& code);
    static void append(std::string& text, char32_t code);
    // Characters in valid text.
    static size_t length(const std::string& text);
    // Removes the last character of valid text; false when the text is empty.
    static bool removeLast(std::string& text);

private:
    static size_t sequenceLength(unsigned char lead, unsigned char& secondLow, unsigned char& secondHigh);
};

}  // namespace eng
