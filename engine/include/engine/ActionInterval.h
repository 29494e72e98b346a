// Actions that last a given time. step(dt) accumulates frame time and calls update(t) with the
// fraction done; the last step of a run always calls update(1). Derive from ActionInterval for a new
// timed action: override update(t), and startWithTarget() to read the node's starting state.
#pragma once

#include "engine/Action.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Seconds of frame time this run has received (may pass the duration on its last frame).
    double getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

private:
    double m_elapsed = 0.0;
};

// Waits; used inside sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace eng
