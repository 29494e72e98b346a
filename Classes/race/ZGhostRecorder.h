// Records a race's boat as a ghost track: after each race step, from the start of the stopwatch on,
// a sample of the boat (stopwatch time, hull, heading, sail and its picture) and the race time of each
// buoy rounded, and at the arrival its time. The ghost layer records the player's run with it, and a
// replay sailed off the screen becomes a ghost with it.
#pragma once

#include <cstddef>

#include "race/ZGhostTrack.h"

class ZRace;

class ZGhostRecorder {
public:
    // After a race step: a sample once the stopwatch runs, and a split for each buoy rounded since
    // the last call; the number of splits added.
    size_t record(ZRace& race);
    // The arrival's split; once, when the race has ended with success.
    void finish(ZRace& race);

    const ZGhostTrack& track() const { return m_track; }

private:
    ZGhostTrack m_track;
    int m_lastSailFrame = 0;
};
