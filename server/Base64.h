// Base64 (RFC 4648, with padding) for replays carried inside JSON.
#pragma once

#include <optional>
#include <string>

namespace online {

std::string base64Encode(const std::string& bytes);
// Nothing when the text is not well-formed base64.
std::optional<std::string> base64Decode(const std::string& text);

}  // namespace online
