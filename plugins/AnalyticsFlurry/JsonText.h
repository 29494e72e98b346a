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
    static void appendEscaped(std::string& out, unsigned char c);
};

}  // namespace analyticsplugin
