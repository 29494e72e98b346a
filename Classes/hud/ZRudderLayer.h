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
    // Between the helm and the boat when the helm is put beside it.
    static constexpr float kClearance = 12.f;

    // Hidden (both images transparent) until show(). The tiller turns about its end, the wheel about
    // its hub; both on the dial's centre.
    static ZRudderLayer* create(ZHelmSense helm);
    bool init(ZHelmSense helm);

    // The helm's base direction, radians counter-clockwise from the right; the tiller takes it too.
    void setGlobalAngle(float radians);
    // The tiller's deflection from the base direction, degrees clockwise on screen.
    void setRudderRotation(float degrees);
    // Puts the pivot below the finger at `touch` (window units), kept far enough from every edge that
    // the helm stays on the screen as the finger swings it; beside the finger, to the side the finger
    // is on, when the helm would cover `keepClear` (the boat, window units; empty: nothing to keep).
    void setPositionKeepingInScreen(eng::Vec2 touch, eng::Rect keepClear = eng::Rect());
    // What the helm covers around its pivot, pointing up as a touch begins: the dial reaches up and
    // to the sides, the wheel round its hub.
    eng::Rect reachAroundPivot() const;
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
