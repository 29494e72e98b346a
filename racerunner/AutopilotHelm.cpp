/*
 * Carries out one autopilot decision per act(), either by setting the command on the field or
 * through a held touch that goes down on the first act() and then moves until liftFinger() ends
 * it. m_fingerIsDown pairs the begin with the end, so lifting twice, or with no finger down, sends
 * nothing.
 */
#include "racerunner/AutopilotHelm.h"

#include "engine/Touch.h"
#include "hud/ZZoomLayer.h"
#include "racerunner/Autopilot.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZRaceScene.h"

namespace {
// A finger id no real host hands out.
constexpr int kAutopilotFinger = 77;
}  // namespace

AutopilotHelm::AutopilotHelm(Autopilot& autopilot, ZRaceScene& scene, Hands hands, eng::Vec2 fingerDown)
    : m_autopilot(autopilot), m_scene(scene), m_hands(hands), m_fingerDown(fingerDown) {}

AutopilotHelm::~AutopilotHelm() {
    liftFinger();
}

void AutopilotHelm::act() {
    const float command = m_autopilot.steer();
    if (m_hands == Hands::Direct) {
        m_scene.fieldLayer()->setBoatRotation(command);
        return;
    }
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    if (!m_fingerIsDown) {
        touches.touchBegan(kAutopilotFinger, m_fingerDown);
        m_fingerIsDown = true;
    }
    // The drag is measured from where the finger came down, not from its last place, so repeated
    // commands do not add up.
    touches.touchMoved(kAutopilotFinger,
                       eng::Vec2(m_fingerDown.x + m_scene.zoomLayer()->dragFor(command), m_fingerDown.y));
}

void AutopilotHelm::liftFinger() {
    if (m_fingerIsDown) {
        eng::TouchDispatcher::instance().touchEnded(kAutopilotFinger, m_fingerDown);
        m_fingerIsDown = false;
    }
}
