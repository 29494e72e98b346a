// A device token: the random secret a device makes once and sends with its runs, so that a player can
// replace their own record. The server keeps only its SHA-256 digest and never logs it.
#pragma once

#include <string>

namespace online {

// 32 to 128 characters of letters, digits, '-' and '_'.
bool wellFormedToken(const std::string& token);
std::string tokenDigest(const std::string& token);  // lower-case hexadecimal

}  // namespace online
