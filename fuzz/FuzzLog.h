// The engine's log while fuzzing: lines are counted, not printed (a run logs millions of them; set
// BRISAVEL_FUZZ_LOG=1 to see them). Also the checks a target makes beyond "no crash": a reader that
// refuses its input must say why in a log line. A failed check aborts, which the fuzzer reports as a
// finding and a replay as a failed test.
#pragma once

#include <cstddef>

namespace fuzz {

class FuzzLog {
public:
    // Starts counting (once; later calls do nothing).
    static void start();
    static size_t lineCount();
    // Aborts, naming `what`, when nothing was logged since the count was `before`.
    static void requireLineSince(size_t before, const char* what);
    // Aborts, naming `what`, when `condition` is false.
    static void require(bool condition, const char* what);
};

}  // namespace fuzz
