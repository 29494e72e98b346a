// One recorded run of the player's boat: a sample on every race tick from the start of the stopwatch
// to the arrival (stopwatch time, the hull's position and heading, the sail's angle and picture), and
// the race time at each buoy rounded and at the arrival. Replay answers where the boat was at any
// stopwatch time: a recorded sample exactly at its tick, interpolated between two ticks.
#pragma once

#include <vector>

#include "engine/Types.h"

struct ZGhostSample {
    double time = 0.;           // stopwatch seconds
    eng::Vec2 position;         // field points
    float heading = 0.f;        // the hull body's angle, radians
    float sailAngle = 0.f;      // the sail body's angle, radians
    int sailFrame = 0;          // index of the sail picture (ZSail::frameName)
    bool sailMirrored = false;  // the picture drawn for the other side of the wind
};

class ZGhostTrack {
public:
    // Samples come in time order; one earlier than the last is refused (false).
    bool addSample(const ZGhostSample& sample);
    // The race time (with the bonus and penalty seconds) when the next buoy was rounded, or, last, of the
    // arrival.
    void addSplit(double raceTime) { m_splits.push_back(raceTime); }

    const std::vector<ZGhostSample>& samples() const { return m_samples; }
    const std::vector<double>& splits() const { return m_splits; }
    bool empty() const { return m_samples.empty(); }
    // The race time of the arrival: the last split; negative while there is none.
    double finishTime() const { return m_splits.empty() ? -1. : m_splits.back(); }

    // The boat at stopwatch `time`: before the first sample, the first; after the last, the last. The
    // picture is the one of the tick before `time`. Needs a sample.
    ZGhostSample sampleAt(double time) const;

private:
    std::vector<ZGhostSample> m_samples;
    std::vector<double> m_splits;
};
