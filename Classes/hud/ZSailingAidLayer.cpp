/*
 * Helps a player sail to windward with a wedge over the directions too close to the wind, two text
 * hints and the laylines to the next buoy. Each update() compares the boat's heading with the
 * wind, runs two timers from that and fades the wedge and hints when a state changes, then moves
 * the wedge to the boat and places the laylines. Wedge and laylines are children of this node,
 * which sits in the field, whereas the hints belong to a separate parent and stay fixed on the
 * screen.
 */
#include "hud/ZSailingAidLayer.h"

#include <cmath>

#include "app/ZAngles.h"
#include "app/ZPlayerSettings.h"
#include "engine/ActionColor.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "hud/ZLaylines.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZRace.h"
#include "race/ZRaceLevel.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "simulation/ZSailingPolar.h"
#include "ui/ZLabels.h"

namespace {
// The course whose progress decides the automatic setting.
constexpr const char* kFirstCourse = "Basic";
constexpr int kWedgeSlices = 16;
const eng::Color4F kWedgeColour{1.f, 0.35f, 0.25f, 0.35f};

b2Vec2 direction(float angle) {
    return b2Vec2(std::cos(angle), std::sin(angle));
}
}  // namespace

// An explicit choice wins over the player's setting. On automatic the aid is on while the first
// course has no passed level stored: a missing key reads as -1 and gives true, a stored 0 gives
// false.
bool ZSailingAidLayer::isOn(std::optional<bool> choice) {
    if (choice) return *choice;
    switch (ZPlayerSettings::sailingAid()) {
        case ZSailingAidChoice::On:
            return true;
        case ZSailingAidChoice::Off:
            return false;
        case ZSailingAidChoice::Automatic:
            break;
    }
    return eng::SettingsStore::instance().getIntegerForKey(ZRaceLevel::lastPassedLevelKey(kFirstCourse), -1) <
           0;
}

ZSailingAidLayer* ZSailingAidLayer::create(ZRace* race, ZSailingFieldLayer* field, eng::Node* hintParent) {
    return eng::createAndInit(new ZSailingAidLayer(), race, field, hintParent);
}

bool ZSailingAidLayer::init(ZRace* race, ZSailingFieldLayer* field, eng::Node* hintParent) {
    if (!eng::Node::init()) {
        return false;
    }
    m_race = race;
    m_field = field;
    m_noGoHalfAngle = ZSailingPolar::noGoHalfAngle();
    m_bestUpwindAngle = ZSailingPolar::bestUpwindAngle();
    m_pinchingAngle = ZSailingPolar::pinchingAngle();
    // The node adds itself to the field here, so the caller must not add it again.
    field->addChild(this, kFieldZOrder);

    m_laylines = ZLaylines::create();
    m_laylines->setVisible(false);
    addChild(m_laylines);
    m_wedge = eng::DrawNode::create();
    buildWedge();
    m_wedge->setOpacity(0);
    addChild(m_wedge);

    m_hint = ZLabels::messageLabel(kHint);
    ZLabels::addHudShadow(m_hint);
    m_hint->setOpacity(0);
    // Hiding or removing this node does not touch the hints, because they hang on the other
    // parent.
    hintParent->addChild(m_hint);
    m_pinchingHint = ZLabels::messageLabel(kPinchingHint);
    ZLabels::addHudShadow(m_pinchingHint);
    m_pinchingHint->setOpacity(0);
    hintParent->addChild(m_pinchingHint);
    // Needs both the hint and the laylines, so it comes after they are created.
    layOut();
    return true;
}

void ZSailingAidLayer::layOut() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    m_hint->setPosition(eng::Vec2(window.width / 2.f, window.height * kHintHeightShare));
    if (m_pinchingHint) {
        m_pinchingHint->setPosition(m_hint->getPosition());
    }
    // Turns the height of the HUD's band, measured from the top, into a height from the window's
    // lower edge, where the laylines are cut.
    m_laylines->setHudBottom(window.height - m_field->hudHeight());
}

void ZSailingAidLayer::buildWedge() {
    // Slice by slice, pointing along +x: the node turns it into the wind. Each slice is a convex
    // triangle, whatever the zone's width.
    const float step = 2.f * m_noGoHalfAngle / static_cast<float>(kWedgeSlices);
    // The slices run from minus to plus the half angle. With a half angle of 0.8 the step is 2 ×
    // 0.8 / 16 = 0.1, and the last slice covers 0.7 to 0.8. Neighbours share an edge, so the
    // translucent colour does not overlap.
    for (int i = 0; i < kWedgeSlices; ++i) {
        const float from = -m_noGoHalfAngle + step * static_cast<float>(i);
        const eng::Vec2 slice[3] = {
            eng::Vec2(0.f, 0.f), eng::Vec2(kWedgeRadius * std::cos(from), kWedgeRadius * std::sin(from)),
            eng::Vec2(kWedgeRadius * std::cos(from + step), kWedgeRadius * std::sin(from + step))};
        m_wedge->drawPolygon(slice, 3, kWedgeColour, 0.f, kWedgeColour);
    }
}

void ZSailingAidLayer::addMovingNodes(std::vector<ZStepInterpolation::Moving>& nodes) const {
    // The laylines are left out: they lie on fixed field points and do not follow the boat.
    nodes.push_back({m_wedge, true, false});
}

void ZSailingAidLayer::update(float dt) {
    const b2Vec2 wind(m_race->wind().x, m_race->wind().y);
    const float offWind = ZSailingPolar::offWind(m_race->boat()->GetAngle(), wind);
    const bool inZone = offWind < m_noGoHalfAngle;
    // Time counts only while the boat stays in the zone without a break; one step outside starts
    // it again from zero, so a quick tack through the wind need not bring up the hint.
    m_timeInZone = inZone ? m_timeInZone + dt : 0.f;
    if (!m_showing && m_timeInZone > kDelay) {
        fadeTo(true);
    } else if (m_showing && !inZone) {
        fadeTo(false);
    }
    // Comes after the fades above because it reads m_showing, which they may just have changed.
    // Inside the no-go zone the boat does not count as pinching, even though the angle is small.
    showPinchingHint(!inZone && offWind < m_pinchingAngle, dt);
    m_wedge->setPosition(m_race->boat()->getPosition());
    // The wedge is built along +x and has to point against the wind vector, hence the added π. For
    // a wind of (0, -5) the angle is -π/2 + π = π/2, so the wedge points up the field.
    m_wedge->setRotation(ZAngles::pictureRotation(std::atan2(wind.y, wind.x) + ZAngles::kPi));
    placeLaylines();
}

void ZSailingAidLayer::showPinchingHint(bool pinching, float dt) {
    m_timePinching = pinching ? m_timePinching + dt : 0.f;
    // The no-go hint says more: the two never show together.
    const bool shown = pinching && m_timePinching > kPinchingDelay && !m_showing;
    // Acts only on a change; otherwise each step would stop the fade and start it afresh.
    if (shown == m_pinchingShown) return;
    m_pinchingShown = shown;
    m_pinchingHint->stopAllActions();
    m_pinchingHint->runAction(shown ? eng::FadeTo::create(kFadeInSeconds, 255)
                                    : eng::FadeTo::create(kFadeOutSeconds, 0));
}

// Wedge and no-go hint fade together. Running fades are stopped first so that two of them do not
// set the opacity against each other.
void ZSailingAidLayer::fadeTo(bool shown) {
    m_showing = shown;
    for (eng::Node* node : {static_cast<eng::Node*>(m_wedge), static_cast<eng::Node*>(m_hint)}) {
        node->stopAllActions();
        node->runAction(shown ? eng::FadeTo::create(kFadeInSeconds, 255)
                              : eng::FadeTo::create(kFadeOutSeconds, 0));
    }
}

void ZSailingAidLayer::placeLaylines() {
    const ZBuoy* buoy = m_race->boat()->getBuoyPassDetector()->getNextBuoyToPass();
    // No buoy left to pass: the laylines are hidden and their old points stay stored.
    if (!buoy) {
        m_laylines->setVisible(false);
        return;
    }
    const b2Vec2 wind(m_race->wind().x, m_race->wind().y);
    const eng::Vec2 mark = buoy->position();
    const eng::Vec2 boat = m_race->boat()->getPosition();
    const b2Vec2 toMark(mark.x - boat.x, mark.y - boat.y);
    // Only a buoy the boat has to beat to, too close to the wind to sail straight at, has laylines.
    const bool upwind = toMark.Length() <= kLaylineRange &&
                        ZSailingPolar::offWind(std::atan2(toMark.y, toMark.x), wind) < m_bestUpwindAngle;
    // Depends on the boat's position, so it is decided at each step, while the lines themselves
    // depend only on wind and buoy.
    m_laylines->setVisible(upwind);
    if (!upwind) return;
    // Rebuilt only when the wind or the buoy moved (set() keeps lines it already has).
    eng::Vec2 ends[2];
    for (bool starboard : {true, false}) {
        // Runs from the buoy backwards along the heading sailed on that tack. If the heading were
        // straight up the field, the end would lie kLaylineLength directly below the buoy.
        const b2Vec2 back =
            -kLaylineLength * direction(ZSailingPolar::headingFor(wind, m_bestUpwindAngle, starboard));
        // Index 0 is port and 1 starboard, the order in which set() takes them.
        ends[starboard ? 1 : 0] = mark + eng::Vec2(back.x, back.y);
    }
    m_laylines->set(mark, ends[0], ends[1]);
}
