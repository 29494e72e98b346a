// Timed actions: frame time in, fraction done out.
#include "engine/ActionInterval.h"

namespace eng {

// Adds up frame time and passes update the fraction of the duration reached, ending on exactly 1.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    // Not capped at the duration: RepeatForever carries the excess into its next round.
    m_elapsed += dt;
    const double duration = getDuration();
    // A duration of 0 takes the first branch, so nothing is divided by zero.
    update(m_elapsed + kTimeTolerance >= duration ? 1.f : static_cast<float>(m_elapsed / duration));
}

bool ActionInterval::isDone() const {
    return m_elapsed + kTimeTolerance >= getDuration();
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

}  // namespace eng
