// How a race went from the boat's point of view, one sample per race step: whether the stopwatch ran,
// the boat's speed and its heading. From these come the figures a helmsman is judged by beyond the
// time: how long the boat stayed slow after the start (parked head to wind, stuck at a diver) and how
// far it turned one way without turning back (a loop round a mark or a diver).
#pragma once

#include <cstddef>
#include <vector>

class SailingLog {
public:
    // Turning back by less than this (radians, a degree) does not end a turn one way: the hull's jitter
    // on a straight course is no reversal, any correction of the helm is.
    static constexpr float kReversalTolerance = 0.0175f;
    // Steps of holding a heading (within the tolerance) that end a turn one way: three seconds of a
    // straight leg between two roundings.
    static constexpr int kSteadySteps = 75;

    // One sample of the boat, standing for the `steps` race steps run since the last one (a frame may
    // run more than one): `speed` in metres per second, `heading` the hull's angle in radians (any
    // range; steps of more than half a turn are taken as the short way round).
    void record(bool stopwatchRunning, float speed, float heading, int steps = 1);

    // Seconds of the longest run of steps of `stepSeconds` each, after the stopwatch started, with the
    // speed below `speed`; counted in the steps the samples stand for.
    double longestSpellBelow(float speed, double stepSeconds) const;
    // Degrees of the largest heading change in one direction without turning back by more than the
    // tolerance, over the whole log; with `straightLegsEnd`, a straight leg of kSteadySteps ends a
    // turn as well.
    double largestOneWayTurnDegrees(bool straightLegsEnd = true) const;

    std::size_t size() const { return m_samples.size(); }
    bool empty() const { return m_samples.empty(); }

private:
    struct Sample {
        bool started;
        float speed;
        float heading;
        int steps;
    };
    std::vector<Sample> m_samples;
};
