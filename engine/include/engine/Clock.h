// The one wall clock of the game. Real on the desktop; virtual in headless mode, where it only moves
// when the frame loop (or a test) advances it, so timings in tests are exact.
#pragma once

#include <sys/time.h>

#include <ctime>

namespace eng {

class Clock {
public:
    // Wall-clock time with microseconds, like gettimeofday.
    static void timeOfDay(timeval* out);
    // Whole seconds, like time(nullptr).
    static time_t seconds();

    // Switches to the virtual clock, starting at the given time (seconds since the epoch).
    static void useVirtual(double startSeconds = 1'700'000'000.0);
    static void useReal();
    static bool isVirtual();
    // Moves the virtual clock forward; ignored on the real clock.
    static void advance(double seconds);
};

}  // namespace eng
