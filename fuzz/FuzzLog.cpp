/*
 * Counts engine log lines through a sink, so that a target can note the count, run a reader and
 * then require that it logged something.
 */
#include "fuzz/FuzzLog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace fuzz {
namespace {

size_t s_lines = 0;

}  // namespace

void FuzzLog::start() {
    // The static's initialiser installs the sink, so repeated calls from each input do not replace
    // it.
    static const bool started = [] {
        const char* show = std::getenv("BRISAVEL_FUZZ_LOG");
        const bool shown = show && *show == '1';
        eng::setLogSink([shown](const eng::LogLine& line) {
            ++s_lines;
            if (shown) std::fprintf(stderr, "%s\n", line.text.c_str());
        });
        return true;
    }();
    (void)started;
}

size_t FuzzLog::lineCount() {
    return s_lines;
}

void FuzzLog::requireLineSince(size_t before, const char* what) {
    require(s_lines > before, what);
}

void FuzzLog::require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz: check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
