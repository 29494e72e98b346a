// Actions change a node over time (or at once). The action manager calls step(dt) every frame while
// the action runs; startWithTarget() begins a run and stop() ends it. An action runs on one node at a
// time and may be run again once it has stopped.
#pragma once

#include "engine/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Float frame lengths never sum exactly to a duration; this much short of the end counts as the end.
    static constexpr double kTimeTolerance = 1e-5;

    virtual void startWithTarget(Node* target);
    // Ends the run: the target is forgotten. Called once, when the action finishes or is stopped.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;

    // The node the action runs on (null when not running).
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // Hands a new action to the release pool, for the create() functions.
    template <class T>
    static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }

private:
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a known length in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    // Applies the action's state at fraction t of its run (0 = start, 1 = end).
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration > 0.f ? duration : 0.f) {}

private:
    float m_duration;
};

}  // namespace eng
