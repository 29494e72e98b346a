// The newcomer's sailing aid. When the boat has headed into the no-go zone (too close to the wind for
// the sail to drive it) for more than a second, the zone fades in as a translucent wedge around the
// boat, pointing into the wind, with the hint "Too close to the wind: steer away"; both fade out once
// the boat bears away out of it. A boat that pinches (sails just outside the zone, closer to the wind
// than the angle where it keeps most of its best upwind speed) for more than two seconds is told "Bear
// away a little: the boat goes faster". Near the next buoy, when it lies to windward (the boat has to
// beat to it), its two laylines (the lines at the best upwind angle through the buoy) are drawn
// faintly, below the HUD. The angles come from ZSailingPolar.
// As the player chose in the settings: on, off, or (the default) on until the first level of Basic is
// passed; a choice made on the command line holds for every race of the run instead. The wedge lives
// on the sailing field under the boat, the hint on the race information layer.
#pragma once

#include <optional>

#include "engine/Node.h"
#include "simulation/ZStepInterpolation.h"

namespace eng {
class DrawNode;
class Label;
}  // namespace eng

class ZLaylines;
class ZRace;
class ZSailingFieldLayer;

class ZSailingAidLayer : public eng::Node {
public:
    static constexpr const char* kHint = "Too close to the wind: steer away";
    static constexpr const char* kPinchingHint = "Bear away a little: the boat goes faster";
    // Time pinching before its hint shows, seconds.
    static constexpr float kPinchingDelay = 2.f;
    // With the start and finish lines, under the wake: its flat shapes are drawn in one go with the
    // lines' bands and labels.
    static constexpr int kFieldZOrder = 3;
    // Time in the zone before the aid shows, seconds.
    static constexpr float kDelay = 1.f;
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kFadeOutSeconds = 0.6f;
    // The wedge's radius and the laylines' length, field points.
    static constexpr float kWedgeRadius = 280.f;
    static constexpr float kLaylineLength = 1400.f;
    // Laylines are drawn while the next buoy is to windward and at most this far, field points.
    static constexpr float kLaylineRange = 1600.f;
    // Height of the hint's centre, as a share of the window's: low, clear of the boat in the middle.
    static constexpr float kHintHeightShare = 0.12f;

    // Whether the aid runs in a race: `choice` when the command line made one for every race, else the
    // player's in the settings (automatic: on until the first level of Basic is passed).
    static bool isOn(std::optional<bool> choice);

    // Neither the race nor the field is owned; the layer adds itself to `field` and its hint to
    // `hintParent` (a layer in window points).
    static ZSailingAidLayer* create(ZRace* race, ZSailingFieldLayer* field, eng::Node* hintParent);
    bool init(ZRace* race, ZSailingFieldLayer* field, eng::Node* hintParent);

    // The race tick, after the field has stepped.
    void update(float dt) override;
    // Places the hint in the window; again whenever the window changes size.
    void layOut();

    // The aid is showing, or fading in (false again from the start of its fade-out).
    bool isShowing() const { return m_showing; }
    // The pinching hint is showing, or fading in.
    bool isPinchingHintShowing() const { return m_pinchingShown; }
    eng::DrawNode* wedge() const { return m_wedge; }
    // The wedge, which goes with the boat at every step.
    void addMovingNodes(std::vector<ZStepInterpolation::Moving>& nodes) const;
    ZLaylines* laylines() const { return m_laylines; }
    eng::Label* hint() const { return m_hint; }
    eng::Label* pinchingHint() const { return m_pinchingHint; }
    float noGoHalfAngle() const { return m_noGoHalfAngle; }

private:
    ZSailingAidLayer() = default;
    void buildWedge();
    void fadeTo(bool shown);
    void showPinchingHint(bool shown, float dt);
    void placeLaylines();

    ZRace* m_race = nullptr;
    ZSailingFieldLayer* m_field = nullptr;
    eng::DrawNode* m_wedge = nullptr;      // child
    ZLaylines* m_laylines = nullptr;       // child
    eng::Label* m_hint = nullptr;          // child of the hint parent
    eng::Label* m_pinchingHint = nullptr;  // child of the hint parent
    float m_noGoHalfAngle = 0.f;
    float m_bestUpwindAngle = 0.f;
    float m_pinchingAngle = 0.f;
    float m_timeInZone = 0.f;
    float m_timePinching = 0.f;
    bool m_pinchingShown = false;
    bool m_showing = false;
};
