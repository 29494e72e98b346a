// Per-node timers driven by the frame's dt.
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Action.h"

namespace eng {

// Runs callbacks on nodes from one flat list of timers, each identified by its target and function
// together. The frame's dt goes from tick() to fire(), which adds it up per timer and calls the
// function once the interval is reached. Removal only sets a flag; compact() erases flagged timers
// when no tick is running, so indexes stay valid while callbacks change the list.
Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

Scheduler::Timer* Scheduler::find(const Node* target, Node::UpdateFunction fn) {
    for (Timer& timer : m_timers)
        if (!timer.removed && timer.target == target && timer.function == fn) return &timer;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, Node::UpdateFunction fn) const {
    return const_cast<Scheduler*>(this)->find(target, fn);
}

// Scheduling a pair that is already present only changes its interval: the time gathered so far
// and the pause state stay, and `paused` is not used. A zero, negative or NaN interval becomes 0,
// which fires on every tick unless paused.
void Scheduler::schedule(Node* target, Node::UpdateFunction fn, float interval, bool paused) {
    if (!target || !fn) return;
    const float safeInterval = interval > 0.f ? interval : 0.f;
    if (Timer* existing = find(target, fn)) {
        existing->interval = safeInterval;
        return;
    }
    m_timers.push_back(Timer{target, fn, safeInterval, 0.0, paused, false});
}

void Scheduler::unschedule(Node* target, Node::UpdateFunction fn) {
    if (Timer* timer = find(target, fn)) timer->removed = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Timer& timer : m_timers)
        if (timer.target == target) timer.removed = true;
    compact();
}

bool Scheduler::isScheduled(const Node* target, Node::UpdateFunction fn) const {
    return find(target, fn) != nullptr;
}

void Scheduler::pauseTarget(Node* target) {
    for (Timer& timer : m_timers)
        if (timer.target == target) timer.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (Timer& timer : m_timers)
        if (timer.target == target) timer.paused = false;
}

size_t Scheduler::timerCount() const {
    return size_t(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.removed; }));
}

void Scheduler::tick(float dt) {
    ++m_tickDepth;
    // Timers added during this tick start on the next one.
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count; ++i) fire(i, dt);
    --m_tickDepth;
    compact();
}

void Scheduler::fire(size_t index, float dt) {
    Timer& timer = m_timers[index];
    if (timer.removed || timer.paused) return;
    timer.elapsed += dt;
    if (timer.interval > 0.f && timer.elapsed + Action::kTimeTolerance < timer.interval) return;
    // The callback gets all the time gathered since its last call, and nothing is carried over:
    // with interval 0.5 and dt 0.2 it fires on the third tick with 0.6, then counts again from 0.
    const float elapsed = static_cast<float>(timer.elapsed);
    timer.elapsed = 0.0;
    Node* target = timer.target;
    const Node::UpdateFunction function = timer.function;
    // The call may add timers (moving the vector) or drop the last reference to its node.
    target->retain();
    (target->*function)(elapsed);
    target->release();
}

void Scheduler::compact() {
    if (m_tickDepth > 0) return;
    std::erase_if(m_timers, [](const Timer& t) { return t.removed; });
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : m_timers) timer.removed = true;
    compact();
}

}  // namespace eng
