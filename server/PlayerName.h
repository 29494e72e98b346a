// The rules a name follows on the online boards: the name dialog's own (spaces trimmed at both ends,
// 1 to 15 code points), and valid UTF-8 without control characters, since it comes from the network.
#pragma once

#include <optional>
#include <string>

namespace online {

constexpr int kMaxNameCodePoints = 15;

// The name as it is listed, or nothing when it breaks a rule.
std::optional<std::string> boardName(const std::string& raw);

}  // namespace online
