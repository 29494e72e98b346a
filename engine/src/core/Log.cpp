#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
bool& toStandardError() {
    static bool enabled = true;
    return enabled;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    if (toStandardError()) std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}

void setLogSink(LogSink s) { sink() = std::move(s); }
void setLogToStandardError(bool enabled) { toStandardError() = enabled; }

}  // namespace eng
