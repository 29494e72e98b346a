// The engine log: one printf-style line per call, with a priority and a category, as SDL's log has.
// Traces are debug or verbose, the game's own messages info, problems warnings or errors.
// The terminal (standard error) shows the lines at its threshold and above: info unless the
// product's environment variable <PRODUCT>_LOG names another priority (see Product), or the program
// sets one (--verbose).
// A sink receives every line, whatever the threshold, and takes the terminal's place while it is set.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogPriority { Verbose, Debug, Info, Warning, Error };
enum class LogCategory { Engine, Content, Game };

struct LogLine {
    LogPriority priority;
    LogCategory category;
    std::string text;  // without its newline
};

void log(LogPriority priority, LogCategory category, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logVerbose(LogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logDebug(LogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logInfo(LogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarning(LogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logError(LogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Tests and tools receive every line instead of the terminal; pass nullptr to give it back.
using LogSink = std::function<void(const LogLine& line)>;
void setLogSink(LogSink sink);

// The lowest priority the terminal shows. Until it is set, <PRODUCT>_LOG's (read on the first line),
// else info.
void setLogThreshold(LogPriority lowest);
LogPriority logThreshold();
// "verbose", "debug", "info", "warning" or "error"; false, and `out` untouched, for any other text.
bool parseLogPriority(const std::string& name, LogPriority& out);

// Lines of `category` at `lowest` or above written since the program started, shown or not: a run
// judges by it whether its content loaded.
int logCount(LogCategory category, LogPriority lowest);

}  // namespace eng
