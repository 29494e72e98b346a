// Opacity and colour over time.
#include "engine/ActionColor.h"

#include <cmath>

#include "engine/Node.h"

namespace eng {

namespace {

// Blends a node's opacity or colour from the value it has when the action starts to a fixed end
// value. startWithTarget must run before update, since it records the start; update then maps
// progress t onto each byte through this helper. From t = 1 on the end value is returned exactly;
// before that the result is rounded, so 0 to 255 at 0.5 gives 128.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    if (t >= 1.f) return to;
    return static_cast<uint8_t>(std::lround(float(from) + (float(to) - float(from)) * t));
}

}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at the start of the run, not at creation, so the fade continues from whatever opacity
    // earlier actions left.
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    // The target is null once the action has been stopped.
    if (Node* target = getTarget()) target->setOpacity(lerpByte(m_start, m_end, t));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return autoreleased(new TintTo(duration, Color3B{red, green, blue}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (Node* target = getTarget())
        target->setColor(Color3B{lerpByte(m_start.r, m_end.r, t), lerpByte(m_start.g, m_end.g, t),
                                 lerpByte(m_start.b, m_end.b, t)});
}

}  // namespace eng
