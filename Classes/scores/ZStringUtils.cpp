#include "scores/ZStringUtils.h"

#include <cstdio>
#include <cstdlib>

std::string ZStringUtils::timeAsStringMMSScc(timeval time) {
    // Work on the total microseconds, so a negative time (seconds below zero, microseconds above)
    // reads as its real magnitude: (-3 s, 500000 us) is -2.50 s.
    const long long totalMicroseconds =
        static_cast<long long>(time.tv_sec) * 1000000LL + static_cast<long long>(time.tv_usec);
    const bool negative = totalMicroseconds < 0;
    const long long magnitude = std::llabs(totalMicroseconds);
    const long long wholeSeconds = magnitude / 1000000LL;
    const long long minutes = wholeSeconds / 60;
    const long long seconds = wholeSeconds % 60;
    const long long hundredths = (magnitude % 1000000LL) / 10000LL;

    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%02lld:%02lld.%02lld", negative ? "-" : "", minutes, seconds,
                  hundredths);
    return buffer;
}
