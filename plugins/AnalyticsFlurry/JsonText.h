// JSON string literals from arbitrary bytes: quotes, backslashes and control characters escaped, valid
// UTF-8 kept as it is, and every byte that is not part of valid UTF-8 replaced by U+FFFD, so each line
// written is valid JSON whatever the game passes.
#pragma once

#include <string>

namespace analyticsplugin {

class JsonText {
public:
    // `text` as a quoted JSON string.
    static std::string quoted(const std::string& text);

private:
    // Length of the valid UTF-8 sequence of two to four bytes at `at`, or 0 when there is none.
    static size_t multibyteLength(const std::string& text, size_t at);
    static void appendEscaped(std::string& out, unsigned char c);
};

}  // namespace analyticsplugin
