// Race time for tests that have a race but no field stepping it: the race's own steps, which are what
// its stopwatch, its event sequence and its floating objects count.
#pragma once

#include "race/ZFloatingObject.h"
#include "race/ZRace.h"
#include "race/ZRaceClock.h"

// Runs the race's steps for `seconds` of race time (to the nearest step) without stepping a field: its
// clock and event sequence move on; the floating objects it hands out are thrown away.
inline void runRaceSteps(ZRace& race, double seconds) {
    for (long step = 0; step < ZRaceClock::stepsIn(static_cast<float>(seconds)); ++step) {
        race.step();
        delete race.floatingObjectToAdd();
    }
}
