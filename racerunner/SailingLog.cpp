/*
 * Stores the samples as they come and works out each figure only when asked, in one pass over the
 * log.
 */
#include "racerunner/SailingLog.h"

#include <algorithm>

#include "app/ZAngles.h"
#include "racerunner/TurnTracker.h"

void SailingLog::record(bool stopwatchRunning, float speed, float heading, int steps) {
    m_samples.push_back(Sample{stopwatchRunning, speed, heading, steps});
}

double SailingLog::longestSpellBelow(float speed, double stepSeconds) const {
    long longest = 0;
    long current = 0;
    for (const Sample& sample : m_samples) {
        // A fast sample or a stopped stopwatch sets the run back to 0. Slow samples of 2, 3 and 1
        // steps make 6, which at 0.04 s a step is 0.24 s.
        current = sample.started && sample.speed < speed ? current + sample.steps : 0;
        longest = std::max(longest, current);
    }
    return static_cast<double>(longest) * stepSeconds;
}

double SailingLog::largestOneWayTurnDegrees(bool straightLegsEnd) const {
    TurnTracker turns(kReversalTolerance, straightLegsEnd ? kSteadySteps : 0);
    for (const Sample& sample : m_samples) {
        turns.add(sample.heading);
    }
    return turns.largest() * ZAngles::kRadiansToDegrees;
}
