#include "SailingLog.h"

#include <algorithm>
#include <cmath>

#include "ZAngles.h"

void SailingLog::record(bool stopwatchRunning, float speed, float heading) {
    m_samples.push_back(Sample{stopwatchRunning, speed, heading});
}

double SailingLog::longestSpellBelow(float speed, double stepSeconds) const {
    long longest = 0;
    long current = 0;
    for (const Sample& sample : m_samples) {
        current = sample.started && sample.speed < speed ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return static_cast<double>(longest) * stepSeconds;
}

double SailingLog::largestOneWayTurnDegrees() const {
    if (m_samples.empty()) {
        return 0.;
    }
    // The heading unwrapped, followed as a zigzag: a turn runs from where the last one ended to its
    // farthest point, and ends once the heading comes back from that point by more than the tolerance.
    double heading = m_samples.front().heading;
    double turnStart = heading;
    double extreme = heading;
    int direction = 0;
    double largest = 0.;
    for (std::size_t i = 1; i < m_samples.size(); ++i) {
        heading += std::remainder(static_cast<double>(m_samples[i].heading - m_samples[i - 1].heading),
                                  static_cast<double>(ZAngles::kTwoPi));
        if (direction == 0) {
            if (std::fabs(heading - turnStart) > kReversalTolerance) {
                direction = heading > turnStart ? 1 : -1;
                extreme = heading;
            }
        } else if (direction * (heading - extreme) > 0.) {
            extreme = heading;
        } else if (direction * (extreme - heading) > kReversalTolerance) {
            largest = std::max(largest, std::fabs(extreme - turnStart));
            turnStart = extreme;
            extreme = heading;
            direction = -direction;
        }
        largest = std::max(largest, std::fabs(extreme - turnStart));
    }
    return largest * ZAngles::kRadiansToDegrees;
}
