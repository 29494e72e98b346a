/*
 * Adds the headings up into one unwrapped angle and cuts it into turns by start, farthest point
 * and direction. holdSteady() comes last in each step, so a turn it ends has already been counted
 * in the largest.
 */
#include "racerunner/TurnTracker.h"

#include <algorithm>
#include <cmath>

#include "app/ZAngles.h"

void TurnTracker::add(float heading) {
    if (!m_started) {
        m_started = true;
        m_lastHeading = heading;
        return;
    }
    // From 3.1 to -3.1 the plain difference is -6.2, the remainder about +0.083: the short way
    // across pi.
    m_heading += std::remainder(static_cast<double>(heading) - static_cast<double>(m_lastHeading),
                                static_cast<double>(ZAngles::kTwoPi));
    m_lastHeading = heading;
    if (m_direction == 0) {
        if (std::fabs(m_heading - m_turnStart) > m_tolerance) {
            m_direction = m_heading > m_turnStart ? 1 : -1;
            m_extreme = m_heading;
        }
    } else if (m_direction * (m_heading - m_extreme) > 0.) {
        m_extreme = m_heading;
    } else if (m_direction * (m_extreme - m_heading) > m_tolerance) {
        // The way back already made belongs to the new turn: out to 1.0 and back to 0.9 starts it
        // at -0.1.
        m_turnStart = m_extreme;
        m_extreme = m_heading;
        m_direction = -m_direction;
    }
    m_largest = std::max(m_largest, std::fabs(m_extreme - m_turnStart));
    holdSteady();
}

void TurnTracker::holdSteady() {
    if (std::fabs(m_heading - m_steadyHeading) > m_tolerance) {
        m_steadyHeading = m_heading;
        m_steady = 0;
        return;
    }
    if (m_steadySteps > 0 && ++m_steady >= m_steadySteps) {
        // A straight leg: the next turn starts from here.
        m_turnStart = m_extreme = m_heading;
        // The next movement must pass the tolerance again before it has a direction.
        m_direction = 0;
    }
}
