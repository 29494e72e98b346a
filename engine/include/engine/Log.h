// The engine log: one printf-style line per call, written to standard error.
#pragma once

#include <functional>
#include <string>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests and tools can also receive every line (without its newline); pass nullptr to stop.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
// Whether lines still go to standard error as well (default true).
void setLogToStandardError(bool enabled);

}  // namespace eng
