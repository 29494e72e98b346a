// The game's wall clock: the system clock, or a virtual one that moves only when advanced.
#include "engine/Clock.h"

#include <cmath>

namespace eng {

namespace {

struct ClockState {
    bool isVirtual = false;
    // Whole seconds and the fraction of the current one kept apart so that long runs lose no precision.
    time_t virtualSeconds = 0;
    double virtualFraction = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

void Clock::timeOfDay(timeval* out) {
    if (!out) return;
    const ClockState& s = state();
    if (!s.isVirtual) {
        gettimeofday(out, nullptr);
        return;
    }
    out->tv_sec = s.virtualSeconds;
    out->tv_usec = static_cast<suseconds_t>(std::floor(s.virtualFraction * 1e6));
}

time_t Clock::seconds() {
    const ClockState& s = state();
    return s.isVirtual ? s.virtualSeconds : time(nullptr);
}

void Clock::useVirtual(double startSeconds) {
    ClockState& s = state();
    s.isVirtual = true;
    const double whole = std::floor(startSeconds);
    s.virtualSeconds = static_cast<time_t>(whole);
    s.virtualFraction = startSeconds - whole;
}

void Clock::useReal() {
    state().isVirtual = false;
}

bool Clock::isVirtual() {
    return state().isVirtual;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    // A clock never runs backwards: the stopwatch and the event pace assume it.
    if (!s.isVirtual || !(seconds > 0.0)) return;
    const double total = s.virtualFraction + seconds;
    const double whole = std::floor(total);
    s.virtualSeconds += static_cast<time_t>(whole);
    s.virtualFraction = total - whole;
}

}  // namespace eng
