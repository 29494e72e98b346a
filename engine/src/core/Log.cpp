/*
 * Counts log lines by category and priority, then passes them to an installed sink or, without
 * one, prints those at or above the threshold to stderr. The public variadic functions all funnel
 * into write(), which works on one shared State built on first use. The threshold is settled
 * lazily from an environment variable named after the current product, unless setLogThreshold came
 * first. That lookup is kept, so the product has to be made current before the first line that
 * needs it.
 */
#include "engine/Log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/Product.h"

namespace eng {
namespace {

// Position is meaning here: parseLogPriority casts an index straight to LogPriority, so the order
// must match the enum's values.
constexpr std::array<const char*, 5> kPriorityNames = {"verbose", "debug", "info", "warning", "error"};
constexpr size_t kCategories = 3;

struct State {
    LogSink sink;
    std::optional<LogPriority> threshold;  // unset until the first line or setLogThreshold
    std::array<std::array<int, kPriorityNames.size()>, kCategories> counts{};
};

State& state() {
    static State s;
    return s;
}

// A wrong value is said once, straight to the terminal, whatever it asked for.
LogPriority thresholdFromEnvironment() {
    // An empty variable name, as a nameless product gives, skips the lookup and leaves the
    // threshold at Info.
    const std::string variable = Product::current().environmentName("log");
    const char* text = variable.empty() ? nullptr : std::getenv(variable.c_str());
    LogPriority priority = LogPriority::Info;
    if (text && *text && !parseLogPriority(text, priority)) {
        // Printed directly because the threshold is still unset at this point; going through log()
        // without a sink would come back here to ask for it.
        std::fprintf(stderr,
                     "%s=\"%s\" is not a log priority (verbose, debug, info, warning, error); "
                     "showing info and above\n",
                     variable.c_str(), text);
    }
    return priority;
}

// The arguments are walked twice, first to measure and then to print, and a va_list cannot be
// reused after a walk, hence the copy. A format error (negative length) or empty output gives an
// empty string.
std::string formatted(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    return line;
}

void write(LogPriority priority, LogCategory category, const char* format, va_list args) {
    State& s = state();
    // Counted before the threshold check, so logCount also includes lines that were not shown.
    ++s.counts[size_t(category)][size_t(priority)];
    // A line nobody will read is counted, not formatted: the race logs a few at its tick.
    if (!s.sink && priority < logThreshold()) return;
    LogLine line{priority, category, formatted(format, args)};
    // A sink receives lines of every priority; the threshold only governs the terminal.
    if (s.sink) {
        s.sink(line);
    } else if (priority >= logThreshold()) {
        std::fprintf(stderr, "%s\n", line.text.c_str());
    }
}

}  // namespace

void log(LogPriority priority, LogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(priority, category, format, args);
    va_end(args);
}

void logVerbose(LogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogPriority::Verbose, category, format, args);
    va_end(args);
}

void logDebug(LogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogPriority::Debug, category, format, args);
    va_end(args);
}

void logInfo(LogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogPriority::Info, category, format, args);
    va_end(args);
}

void logWarning(LogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogPriority::Warning, category, format, args);
    va_end(args);
}

void logError(LogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogPriority::Error, category, format, args);
    va_end(args);
}

void setLogSink(LogSink sink) {
    state().sink = std::move(sink);
}

void setLogThreshold(LogPriority lowest) {
    state().threshold = lowest;
}

LogPriority logThreshold() {
    std::optional<LogPriority>& threshold = state().threshold;
    if (!threshold) threshold = thresholdFromEnvironment();
    return *threshold;
}

// Matches exact lower-case names only. On failure out is untouched, which lets
// thresholdFromEnvironment keep its Info default.
bool parseLogPriority(const std::string& name, LogPriority& out) {
    for (size_t i = 0; i < kPriorityNames.size(); ++i) {
        if (name == kPriorityNames[i]) {
            out = LogPriority(i);
            return true;
        }
    }
    return false;
}

// Sums from lowest upwards: asking for Warning adds the warning and error counts.
int logCount(LogCategory category, LogPriority lowest) {
    const auto& counts = state().counts[size_t(category)];
    int total = 0;
    for (size_t p = size_t(lowest); p < counts.size(); ++p) total += counts[p];
    return total;
}

}  // namespace eng
