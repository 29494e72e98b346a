// Sequences, spawns and repetitions.
#include "engine/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace eng {

namespace {

// Builds actions out of other actions: parts played in turn, parts played side by side, and one
// action played again and again. Each composite holds a reference to its parts from creation to
// destruction. Sequence, Spawn and Repeat get a fraction of their whole duration, turn it back
// into seconds and hand each running part its own fraction; RepeatForever has no end, so it passes
// on raw frame time instead. startWithTarget must come before update, since it resets the
// progress. A part's update may run a call-back that stops the composite, so the loops look at
// their state again afterwards.
std::vector<FiniteTimeAction*> retainedParts(std::initializer_list<FiniteTimeAction*> actions,
                                             const char* kind) {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logWarning(LogCategory::Engine, "Actions: null action left out of a %s", kind);
            continue;
        }
        // This reference belongs to the composite: the constructors of Sequence and Spawn take the
        // vector over without retaining again, and releaseParts in their destructors gives it
        // back.
        action->retain();
        parts.push_back(action);
    }
    return parts;
}

void releaseParts(const std::vector<FiniteTimeAction*>& parts) {
    for (FiniteTimeAction* part : parts) part->release();
}

// Tolerance can finish one part slightly early, which puts `now` a hair before the start of the
// next; clamping turns that small negative fraction into 0.
float clampUnit(double t) {
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

}  // namespace

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> parts = retainedParts(actions, "sequence");
    float duration = 0.f;
    // The parts run in turn, so their durations add up; a sequence of no parts lasts 0 seconds.
    for (const FiniteTimeAction* part : parts) duration += part->getDuration();
    return autoreleased(new Sequence(std::move(parts), duration));
}

Sequence::Sequence(std::vector<FiniteTimeAction*> actions, float duration)
    : ActionInterval(duration), m_actions(std::move(actions)) {}

Sequence::~Sequence() {
    releaseParts(m_actions);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_index = 0;
    // No part is started here. Each one starts in update when its turn comes, so that it reads the
    // node as the earlier parts left it.
    m_indexStarted = false;
    m_indexStart = 0.0;
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped in update and later ones
    // have not been started.
    if (m_indexStarted && m_index < m_actions.size()) m_actions[m_index]->stop();
    m_indexStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Kept for the parts still due when a call-back stops this sequence half-way through a step.
    Node* const target = getTarget();
    // With parts of 1 and 2 seconds, t = 0.5 gives now = 1.5: the first part gets its final update
    // and is stopped, then the second gets (1.5 - 1) / 2 = 0.25.
    const double now = double(t) * getDuration();
    while (m_index < m_actions.size()) {
        FiniteTimeAction* part = m_actions[m_index];
        const double end = m_indexStart + part->getDuration();
        // At t = 1 all remaining parts count as due whatever the sums say, so rounding in the
        // added durations cannot leave the last one unfinished.
        const bool due = t >= 1.f || now + kTimeTolerance >= end;
        const bool stopped = getTarget() == nullptr;
        // Once the sequence is stopped, a part that would need more time is not started.
        if (stopped && !due) return;
        if (!m_indexStarted) {
            part->startWithTarget(target);
            m_indexStarted = true;
        }
        if (!due) {
            // A part of no length gets 1 in place of a division by zero.
            part->update(part->getDuration() > 0.f ? clampUnit((now - m_indexStart) / part->getDuration())
                                                   : 1.f);
            return;
        }
        part->update(1.f);
        // A call-back that stops this sequence (say, by removing its node with clean-up) has already
        // stopped the part; the parts due at this same moment still run, as one step of the sequence.
        if (m_indexStarted) part->stop();
        m_indexStarted = false;
        m_indexStart = end;
        ++m_index;
    }
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> parts = retainedParts(actions, "spawn");
    float duration = 0.f;
    // The parts run together, so the longest one sets the duration.
    for (const FiniteTimeAction* part : parts) duration = std::max(duration, part->getDuration());
    return autoreleased(new Spawn(std::move(parts), duration));
}

Spawn::Spawn(std::vector<FiniteTimeAction*> actions, float duration)
    : ActionInterval(duration), m_actions(std::move(actions)), m_finished(m_actions.size(), false) {}

Spawn::~Spawn() {
    releaseParts(m_actions);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(m_finished.begin(), m_finished.end(), false);
    for (FiniteTimeAction* part : m_actions) part->startWithTarget(target);
}

void Spawn::stop() {
    // Finished parts were already stopped in update. Marking all of them finished afterwards keeps
    // a second stop from reaching them again.
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    std::fill(m_finished.begin(), m_finished.end(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = double(t) * getDuration();
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* part = m_actions[i];
        const double duration = part->getDuration();
        // Shorter parts end before the whole: in a 4-second spawn at t = 0.5, now is 2, so a
        // 1-second part is finished while a 4-second part gets 0.5. A part of no length fails this
        // test, so the division below never meets a zero.
        if (t < 1.f && now + kTimeTolerance < duration) {
            part->update(clampUnit(now / duration));
            continue;
        }
        m_finished[i] = true;
        part->update(1.f);
        if (!getTarget()) return;
        part->stop();
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, uint32_t times) {
    if (!action) {
        logWarning(LogCategory::Engine, "Actions: repeat without an action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

// `action` must not be null, because its duration is read before the body runs; create checks this
// first.
Repeat::Repeat(FiniteTimeAction* action, uint32_t times)
    : ActionInterval(action->getDuration() * float(times)), m_action(action), m_times(times) {
    m_action->retain();
}

Repeat::~Repeat() {
    m_action->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // With zero times the action is never started, and update and stop leave it alone too.
    if (m_times > 0) m_action->startWithTarget(target);
}

void Repeat::stop() {
    // Fewer completed rounds than asked for means that a round is under way. Setting the count to
    // the full number then ends the loop in update and makes a second stop harmless.
    if (m_completed < m_times) m_action->stop();
    m_completed = m_times;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double round = m_action->getDuration();
    const double now = double(t) * getDuration();
    while (m_completed < m_times) {
        // Worked out from the round number, not summed, so errors do not build up. With 3 rounds
        // of 2 seconds, t = 0.5 gives now = 3: the first round ends at 2, and the second gets (3 -
        // 2) / 2 = 0.5.
        const double end = double(m_completed + 1) * round;
        if (t < 1.f && now + kTimeTolerance < end) {
            m_action->update(clampUnit((now - double(m_completed) * round) / round));
            return;
        }
        m_action->update(1.f);
        // A call-back has stopped this repeat, and Repeat::stop has already stopped the action
        // with it.
        if (!getTarget()) return;
        m_action->stop();
        ++m_completed;
        // Each round starts afresh, so a relative action such as MoveBy goes on from where the
        // last round ended.
        if (m_completed < m_times) m_action->startWithTarget(getTarget());
    }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logWarning(LogCategory::Engine, "Actions: repeat-forever without an action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : m_action(action) {
    m_action->retain();
}

RepeatForever::~RepeatForever() {
    m_action->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_action->startWithTarget(target);
}

void RepeatForever::stop() {
    m_action->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_action->step(dt);
    // A long frame may cover several rounds; a round of no length runs once per frame.
    while (getTarget() && m_action->isDone()) {
        // Read before the restart, which sets the elapsed time back to zero. With a 0.5-second
        // action and a first frame of 1.2 seconds, 0.7 is left over, then 0.2, which the third
        // round takes as its first step.
        const double leftover = m_action->getElapsed() - m_action->getDuration();
        m_action->stop();
        m_action->startWithTarget(getTarget());
        if (m_action->getDuration() <= 0.f || leftover <= kTimeTolerance) break;
        m_action->step(static_cast<float>(leftover));
    }
}

}  // namespace eng
