#include "racerunner/AutopilotHelm.h"

#include "engine/Touch.h"
#include "hud/ZZoomLayer.h"
#include "racerunner/Autopilot.h"
#include "simulation/ZZoomableLayer.h"

namespace {
// A finger id no real host hands out.
constexpr int kAutopilotFinger = 77;
}  // namespace

AutopilotHelm::AutopilotHelm(Autopilot& autopilot, ZZoomableLayer& field, Hands hands, eng::Vec2 fingerDown)
    : m_autopilot(autopilot), m_field(field), m_hands(hands), m_fingerDown(fingerDown) {}

AutopilotHelm::~AutopilotHelm() {
    liftFinger();
}

void AutopilotHelm::act() {
    const float command = m_autopilot.steer();
    if (m_hands == Hands::Direct) {
        m_field.setBoatRotation(command);
        return;
    }
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    if (!m_fingerIsDown) {
        touches.touchBegan(kAutopilotFinger, m_fingerDown);
        m_fingerIsDown = true;
    }
    // A drag to the right of where the finger came down gives a positive command.
    touches.touchMoved(kAutopilotFinger,
                       eng::Vec2(m_fingerDown.x + command * ZZoomLayer::kDragPerCommand, m_fingerDown.y));
}

void AutopilotHelm::liftFinger() {
    if (m_fingerIsDown) {
        eng::TouchDispatcher::instance().touchEnded(kAutopilotFinger, m_fingerDown);
        m_fingerIsDown = false;
    }
}
