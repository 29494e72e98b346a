// Follows a heading step by step as a chain of turns one way: a turn runs from where the last one
// ended to its farthest point, and ends once the heading comes back from that point by more than a
// tolerance or, if asked, holds within the tolerance for a number of steps (a straight leg between two
// roundings is no circle). The sailing log takes the largest turn from it; the autopilot watches the
// turn it is in, so that it does not go round in circles.
#pragma once

class TurnTracker {
public:
    // Coming back by less than `tolerance` radians does not end a turn; holding within it for
    // `steadySteps` steps does, unless `steadySteps` is 0.
    TurnTracker(float tolerance, int steadySteps) : m_tolerance(tolerance), m_steadySteps(steadySteps) {}

    // The next heading, radians in any range; a step of more than half a turn is taken the short way.
    void add(float heading);

    // The turn in progress, radians: positive counter-clockwise, 0 before the heading first moved
    // beyond the tolerance.
    double current() const { return m_extreme - m_turnStart; }
    // The largest turn so far, radians.
    double largest() const { return m_largest; }

private:
    void holdSteady();

    double m_tolerance;
    int m_steadySteps;
    bool m_started = false;
    float m_lastHeading = 0.f;
    double m_heading = 0.;  // unwrapped
    double m_turnStart = 0.;
    double m_extreme = 0.;
    int m_direction = 0;
    double m_largest = 0.;
    double m_steadyHeading = 0.;
    int m_steady = 0;  // steps the heading has held within the tolerance of m_steadyHeading
};
