// Actions that happen at once, on their first step: show, hide, call back, remove the node.
#pragma once

#include "engine/Action.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    ActionInstant() : FiniteTimeAction(0.f) {}

private:
    bool m_done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;

private:
    Hide() = default;
};

// Calls a member function of an engine object. The object is retained until the action is destroyed,
// so it is still there when the call comes.
class CallFunc : public ActionInstant {
public:
    using PlainFunction = void (Ref::*)();

    template <class T>
    static CallFunc* create(T* target, void (T::*function)()) {
        return autoreleased(new CallFunc(target, static_cast<PlainFunction>(function), Callback{}));
    }
    // The engine's call-back form; the sender is the node the action runs on.
    static CallFunc* create(const Callback& callback);
    ~CallFunc() override;
    void update(float t) override;

private:
    CallFunc(Ref* target, PlainFunction function, Callback callback);
    Ref* m_callTarget;  // retained
    PlainFunction m_function;
    Callback m_callback;
};

// Removes the node from its parent, with clean-up of its actions and schedules.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;

private:
    RemoveSelf() = default;
};

}  // namespace eng
