// The race tick of a headless race, as the race scene runs it: every ZConfig::updateFrequency()
// seconds, the field's tick, the camera, then the helm; it stops ticking once the race has ended.
#pragma once

#include <vector>

#include "engine/Node.h"

class Autopilot;
class ZRace;
class ZSailingFieldLayer;

class RaceTicker : public eng::Node {
public:
    // Neither the race, the field nor the autopilot (may be null) is owned.
    static RaceTicker* create(ZRace* race, ZSailingFieldLayer* field, Autopilot* autopilot);

    // One race tick of `dt` seconds; scheduled by create().
    void tick(float dt);

    bool finished() const { return m_finished; }
    long ticks() const { return m_ticks; }
    const std::vector<eng::Vec2>& track() const { return m_track; }

private:
    RaceTicker(ZRace* race, ZSailingFieldLayer* field, Autopilot* autopilot);

    ZRace* m_race;
    ZSailingFieldLayer* m_field;
    Autopilot* m_autopilot;
    bool m_finished = false;
    long m_ticks = 0;
    std::vector<eng::Vec2> m_track;
};
