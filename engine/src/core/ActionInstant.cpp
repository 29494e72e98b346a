// Instant actions: they act on their first step and are done.
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace eng {

// Runs actions that do all their work in a single step. step marks the action done and calls
// update, while composites call update directly, so the effect of each action sits in update.
void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    // Set before update, so the action already counts as done if its effect runs other code that
    // asks.
    m_done = true;
    update(1.f);
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (Node* target = getTarget()) target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (Node* target = getTarget()) target->setVisible(false);
}

CallFunc::CallFunc(Ref* target, PlainFunction function, Callback callback)
    : m_callTarget(target), m_function(function), m_callback(callback) {
    // Keeps the object alive until this action is destroyed, however late the call comes.
    if (m_callTarget) m_callTarget->retain();
}

CallFunc* CallFunc::create(const Callback& callback) {
    return autoreleased(new CallFunc(callback.target, nullptr, callback));
}

CallFunc::~CallFunc() {
    if (m_callTarget) m_callTarget->release();
}

void CallFunc::update(float) {
    // The plain function is called on the retained object; otherwise the call-back receives the
    // node that the action runs on.
    if (m_function && m_callTarget)
        (m_callTarget->*m_function)();
    else
        m_callback(getTarget());
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::update(float) {
    if (Node* target = getTarget()) target->removeFromParent(true);
}

}  // namespace eng
