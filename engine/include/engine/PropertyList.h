// Reader of XML property lists (dict, array, string, integer, real, true, false, and date/data as strings).
// Malformed input gives one log line naming the file and the fault, and a false result; never a crash.
#pragma once

#include <string>

#include "engine/Value.h"

namespace eng {

class PropertyList {
public:
    // `path` is resolved through FileUtils (asset folder) unless absolute.
    static bool readFile(const std::string& path, Value& out);
    // `sourceName` only names the input in log lines.
    static bool readString(const std::string& xml, Value& out, const std::string& sourceName = "<string>");
};

}  // namespace eng
