// Actions made of actions: one after another, all together, a number of times, and forever.
// They retain the actions they are made of. Their parts must move forward in time (the easings of
// this engine do), since a part that has finished is not run again within the same run.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/ActionInterval.h"

namespace eng {

// Runs its actions in turn; an action ends on the frame where its time is used up and the next one
// gets the rest of that frame's time, so instant actions run on the frame the one before them ends.
// When a call-back stops the sequence, the parts due in that same step still run; later ones do not.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped with a log line.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(std::vector<FiniteTimeAction*> actions, float duration);
    std::vector<FiniteTimeAction*> m_actions;  // retained
    size_t m_index = 0;                        // the action now running
    bool m_indexStarted = false;               // whether it has been started in this run
    double m_indexStart = 0.0;                 // its start time within the sequence
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    // Null entries are skipped with a log line.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Spawn(std::vector<FiniteTimeAction*> actions, float duration);
    std::vector<FiniteTimeAction*> m_actions;  // retained
    std::vector<bool> m_finished;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    // Null without an action (logged).
    static Repeat* create(FiniteTimeAction* action, uint32_t times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    uint32_t completedRounds() const { return m_completed; }

private:
    Repeat(FiniteTimeAction* action, uint32_t times);
    FiniteTimeAction* m_action;  // retained
    uint32_t m_times;
    uint32_t m_completed = 0;
};

// Runs a timed action again and again until stopped; time left over at the end of a round goes into
// the next, so rounds stay exact.
class RepeatForever : public Action {
public:
    // Null without an action (logged).
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(ActionInterval* action);
    ActionInterval* m_action;  // retained
};

}  // namespace eng
