#include "race/ZRaceClock.h"

#include <cmath>

#include "app/ZConfig.h"

namespace {
constexpr long kMicrosecondsPerSecond = 1000000;
}

time_t ZRaceClock::wholeSeconds() const {
    return static_cast<time_t>(m_steps * microsecondsPerStep() / kMicrosecondsPerSecond);
}

timeval ZRaceClock::timeOfSteps(long steps) {
    // Whole microseconds per step, so that a race's time is a sum of integers, never of floats.
    const long microseconds = steps * microsecondsPerStep();
    return timeval{microseconds / kMicrosecondsPerSecond, microseconds % kMicrosecondsPerSecond};
}

long ZRaceClock::microsecondsPerStep() {
    return std::lround(static_cast<double>(ZConfig::updateFrequency()) * kMicrosecondsPerSecond);
}

long ZRaceClock::stepsIn(float seconds) {
    return std::lround(static_cast<double>(seconds) * kMicrosecondsPerSecond /
                       static_cast<double>(microsecondsPerStep()));
}
