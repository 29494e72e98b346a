// The race's own time: the number of race steps run, each ZConfig::updateFrequency() long. The
// stopwatch, the pace of the wind shifts and floating objects, and an object's time in the water all
// read it, so a device that drops frames is not charged for them and a race replays to the same time.
#pragma once

#include <sys/time.h>

#include <ctime>

class ZRaceClock {
public:
    // One race step has run.
    void tick() { ++m_steps; }
    long steps() const { return m_steps; }
    // Whole seconds of race time, as the event sequence counts them.
    time_t wholeSeconds() const;

    // The time `steps` race steps take, exact to the microsecond.
    static timeval timeOfSteps(long steps);
    static long microsecondsPerStep();
    // The number of whole steps in `seconds`, to the nearest step.
    static long stepsIn(float seconds);

private:
    long m_steps = 0;
};
