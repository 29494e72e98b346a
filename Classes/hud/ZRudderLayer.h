// The on-screen helm: a dial with a tiller (or, for a player who steers as with a wheel, a ship's
// wheel) on it that fades in under the player's finger when a steering touch begins, shows the helm's
// deflection while the finger drags, and fades away (the helm swinging back to the middle) when the
// finger lifts. It only displays; the zoom layer computes the steering and drives it. Needs the frames
// "SemiCircle.png" and "Rudder3.png" or "HelmWheel.png" in the sprite-frame cache.
#pragma once

#include "app/ZPlayerSettings.h"
#include "engine/Layer.h"
#include "engine/Types.h"

namespace eng {
class Sprite;
}

class ZRudderLayer : public eng::Layer {
public:
    static constexpr float kPivotBelowFinger = 40.f;
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kTillerReturnDuration = 0.3f;

    // Hidden (both images transparent) until show(). The tiller turns about its end, the wheel about
    // its hub; both on the dial's centre.
    static ZRudderLayer* create(ZHelmSense helm);
    bool init(ZHelmSense helm);

    // The helm's base direction, radians counter-clockwise from the right; the tiller takes it too.
    void setGlobalAngle(float radians);
    // The tiller's deflection from the base direction, degrees clockwise on screen.
    void setRudderRotation(float degrees);
    // Puts the pivot below the finger at `touch` (window units), kept far enough from every edge that
    // the dial stays on the screen whichever way it points.
    void setPositionKeepingInScreen(eng::Vec2 touch);
    // Fades in from transparent, cancelling a fade-out still running.
    void show();
    // Fades out while the tiller swings back onto the dial's direction.
    void hide();

    eng::Sprite* rudderSprite() const { return m_rudderSprite; }
    eng::Sprite* semiCircleSprite() const { return m_semiCircleSprite; }

private:
    ZRudderLayer() = default;
    eng::Sprite* addPart(const char* frameName, eng::Vec2 anchor);

    eng::Sprite* m_rudderSprite = nullptr;      // child
    eng::Sprite* m_semiCircleSprite = nullptr;  // child
    // Read on the first placement: the window does not change shape during a race.
    eng::Size m_windowSize;
};
