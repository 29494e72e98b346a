// The frame scheduler: member functions of nodes called every frame or at an interval.
// A timer receives the seconds elapsed since its previous call (the time it accumulated, which is at
// least its interval). Entries keep no reference to their node; a node's destruction removes them.
// Timers may be added and removed from inside a call: new ones start on the next tick.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Scheduler {
public:
    static Scheduler& instance();

    // Calls `fn` on `target` every `interval` seconds (0 = every frame). Scheduling a function that is
    // already scheduled only changes its interval.
    void schedule(Node* target, Node::UpdateFunction fn, float interval, bool paused);
    void unschedule(Node* target, Node::UpdateFunction fn);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, Node::UpdateFunction fn) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    size_t timerCount() const;

    // Advances every unpaused timer by dt seconds.
    void tick(float dt);
    // Forgets every timer (tests, shutdown).
    void unscheduleAll();

private:
    struct Timer {
        Node* target;
        Node::UpdateFunction function;
        float interval;
        double elapsed;
        bool paused;
        bool removed;
    };
    Scheduler() = default;
    Timer* find(const Node* target, Node::UpdateFunction fn);
    const Timer* find(const Node* target, Node::UpdateFunction fn) const;
    void fire(size_t index, float dt);
    void compact();

    std::vector<Timer> m_timers;  // in order of scheduling
    int m_tickDepth = 0;
};

}  // namespace eng
