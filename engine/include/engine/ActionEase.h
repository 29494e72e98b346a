// Easing: runs a timed action at a reshaped pace with the same start and end. With rate r and
// fraction t: ease-in t^r (slow start), ease-out t^(1/r) (slow end), ease-in-out slow at both ends.
#pragma once

#include "engine/ActionInterval.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionEase(ActionInterval* action, float rate);
    // Maps the fraction of time to the fraction of the action; 0 → 0 and 1 → 1.
    virtual float ease(float t) const = 0;
    float rate() const { return m_rate; }
    static float safeRate(float rate);
    static bool isEasable(const ActionInterval* action);

private:
    ActionInterval* m_action;  // retained
    float m_rate;
};

class EaseIn : public ActionEase {
public:
    // Null without an action (logged).
    static EaseIn* create(ActionInterval* action, float rate);

private:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseOut : public ActionEase {
public:
    // Null without an action (logged).
    static EaseOut* create(ActionInterval* action, float rate);

private:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseInOut : public ActionEase {
public:
    // Null without an action (logged).
    static EaseInOut* create(ActionInterval* action, float rate);

private:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

}  // namespace eng
