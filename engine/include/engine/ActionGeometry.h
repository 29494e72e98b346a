// Timed changes of a node's position, rotation and scale. Each reads the node's state when its run
// starts and moves linearly from there (easing wrappers reshape the pace).
#pragma once

#include "engine/ActionInterval.h"
#include "engine/Types.h"

namespace eng {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), m_end(position) {}
    Vec2 m_start, m_end;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}
    Vec2 m_start, m_delta;
};

// Turns the short way round to the given angle (degrees, clockwise); ends exactly on it.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), m_end(degrees) {}
    float m_start = 0.f, m_turn = 0.f, m_end;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), m_delta(degrees) {}
    float m_start = 0.f, m_delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), m_end(scaleX, scaleY) {}
    Vec2 m_start, m_end;
};

// Multiplies the starting scale by the given factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleBy(float duration, float factorX, float factorY)
        : ActionInterval(duration), m_factor(factorX, factorY) {}
    Vec2 m_start, m_factor;
};

}  // namespace eng
