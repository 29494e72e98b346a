// Easing wrappers around timed actions.
#include "engine/ActionEase.h"

#include <cmath>

#include "engine/Log.h"

namespace eng {

// A non-positive rate would divide by zero or run time backwards; such a rate means no easing.
float ActionEase::safeRate(float rate) {
    // A NaN rate fails this comparison too and is replaced by 1.
    if (rate > 0.f) return rate;
    logWarning(LogCategory::Engine, "Actions: easing rate %f replaced by 1", rate);
    return 1.f;
}

// The create methods ask this before they build anything, because the constructor reads the
// action's duration.
bool ActionEase::isEasable(const ActionInterval* action) {
    if (!action) logWarning(LogCategory::Engine, "Actions: easing without an action");
    return action != nullptr;
}

ActionEase::ActionEase(ActionInterval* action, float rate)
    : ActionInterval(action->getDuration()), m_action(action), m_rate(rate) {
    m_action->retain();
}

ActionEase::~ActionEase() {
    m_action->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_action->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action is started and stopped along with the wrapper, but its step is never
    // called: update hands it fractions directly.
    m_action->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end is passed as exactly 1, so the inner action sees its finish without rounding from
    // the curve.
    m_action->update(t >= 1.f ? 1.f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return isEasable(action) ? autoreleased(new EaseIn(action, safeRate(rate))) : nullptr;
}
float EaseIn::ease(float t) const {
    // Slow at first for rates above 1: with rate 2, t = 0.5 gives 0.25.
    return std::pow(t, rate());
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return isEasable(action) ? autoreleased(new EaseOut(action, safeRate(rate))) : nullptr;
}
float EaseOut::ease(float t) const {
    // The inverse curve of EaseIn: with rate 2, t = 0.25 already gives 0.5.
    return std::pow(t, 1.f / rate());
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return isEasable(action) ? autoreleased(new EaseInOut(action, safeRate(rate))) : nullptr;
}

float EaseInOut::ease(float t) const {
    // Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.5 * 0.25 = 0.125, and t
    // = 0.75 gives 1 - 0.125 = 0.875.
    const float doubled = t * 2.f;
    if (doubled < 1.f) return 0.5f * std::pow(doubled, rate());
    return 1.f - 0.5f * std::pow(2.f - doubled, rate());
}

}  // namespace eng
