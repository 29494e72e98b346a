// Plays a frame animation on a sprite: each frame of the animation is shown for its delay, in order,
// once per run (wrap in RepeatForever to loop). The sprite keeps the last frame when the run ends.
#pragma once

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Ref.h"

namespace eng {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null (with a log line) without an animation. The action retains the animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return m_animation; }

    // Runs only on sprites; on another node it logs a line and shows nothing.
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit Animate(Animation* animation);

    Animation* m_animation;
    Sprite* m_sprite = nullptr;  // the target while running
    int m_shownIndex = -1;
};

}  // namespace eng
