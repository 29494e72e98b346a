// The autopilot's hands: it turns the autopilot's rudder command into what a player's finger does, a
// touch held on the screen and dragged sideways from where it came down, delivered through the
// engine's touch dispatch to the race's zoom layer, in the helm sense the player chose (so the boat gets
// the same command, and sails the same race, whichever it is). For comparison it can also set the
// command on the field directly, as the finger's drag would.
#pragma once

#include "engine/Types.h"

class Autopilot;
class ZRaceScene;

class AutopilotHelm {
public:
    enum class Hands { Touch, Direct };

    // Neither the autopilot nor the race scene is owned. The finger comes down at `fingerDown` (scene
    // coordinates), clear of the buttons.
    AutopilotHelm(Autopilot& autopilot, ZRaceScene& scene, Hands hands, eng::Vec2 fingerDown);
    // Lifts the finger if it is down.
    ~AutopilotHelm();
    AutopilotHelm(const AutopilotHelm&) = delete;
    AutopilotHelm& operator=(const AutopilotHelm&) = delete;

    // One decision of the autopilot, carried out.
    void act();
    void liftFinger();

private:
    Autopilot& m_autopilot;
    ZRaceScene& m_scene;
    Hands m_hands;
    eng::Vec2 m_fingerDown;
    bool m_fingerIsDown = false;
};
