// Position, rotation and scale over time.
#include "engine/ActionGeometry.h"

#include <cmath>

#include "engine/Node.h"

namespace eng {

namespace {

// Moves, turns and scales a node over time. startWithTarget records the node's present value, and
// update works out the new one from that start and the fraction alone, so frame steps add up no
// error. It also means that two actions on the same property overwrite each other, and the later
// update wins. The To actions head for a fixed end, while the By actions work theirs out from the
// recorded start. Without a target, update does nothing.
float lerp(float from, float to, float t) {
    // `to` is returned as it is at the end, since from + (to - from) may be off by a rounding
    // error.
    return t >= 1.f ? to : from + (to - from) * t;
}
Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return Vec2(lerp(from.x, to.x, t), lerp(from.y, to.y, t));
}

}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (Node* target = getTarget()) target->setPosition(lerp(m_start, m_end, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    // The end depends on the recorded start, so running the action again moves the node by the
    // same amount once more; a repeated MoveTo would stay where it is.
    if (Node* target = getTarget()) target->setPosition(lerp(m_start, m_start + m_delta, t));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // The short way: a turn in (-180, 180].
    m_turn = std::remainder(m_end - m_start, 360.f);
    // std::remainder can return exactly -180, as for a turn from 180 to 0; it becomes 180, so that
    // half-turns all go the same way round.
    if (m_turn <= -180.f) m_turn += 360.f;
}

void RotateTo::update(float t) {
    // From 350 to 10 degrees the turn is 20, so the node stands at 360 half-way; the last update
    // sets 10, not 370.
    if (Node* target = getTarget()) target->setRotation(t >= 1.f ? m_end : m_start + m_turn * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not shortened as in RotateTo: 720 degrees makes two full turns.
    if (Node* target = getTarget()) target->setRotation(lerp(m_start, m_start + m_delta, t));
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = Vec2(target->getScaleX(), target->getScaleY());
}

void ScaleTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    const Vec2 scale = lerp(m_start, m_end, t);
    target->setScaleX(scale.x);
    target->setScaleY(scale.y);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = Vec2(target->getScaleX(), target->getScaleY());
}

void ScaleBy::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // The factor applies to the recorded scale: from 2 with factor 1.5 the end is 3, and half-way
    // the scale is 2.5. An axis that starts at 0 stays at 0.
    const Vec2 scale = lerp(m_start, Vec2(m_start.x * m_factor.x, m_start.y * m_factor.y), t);
    target->setScaleX(scale.x);
    target->setScaleY(scale.y);
}

}  // namespace eng
