/*
 * Steps the field and camera, lets the autopilot steer on the updated state, then records the
 * boat's position. The race, field and autopilot are plain pointers that must outlive the ticking.
 */
#include "RaceTicker.h"

#include "Autopilot.h"
#include "ZBoat.h"
#include "ZConfig.h"
#include "ZRace.h"
#include "ZSailingFieldLayer.h"

RaceTicker* RaceTicker::create(ZRace* race, ZSailingFieldLayer* field, Autopilot* autopilot) {
    RaceTicker* ticker = new RaceTicker(race, field, autopilot);
    ticker->autorelease();
    ticker->schedule(&RaceTicker::tick, ZConfig::updateFrequency());
    return ticker;
}

RaceTicker::RaceTicker(ZRace* race, ZSailingFieldLayer* field, Autopilot* autopilot)
    : m_race(race), m_field(field), m_autopilot(autopilot) {}

void RaceTicker::tick(float dt) {
    if (m_finished) {
        return;
    }
    m_field->update(dt);
    m_field->updateZoomPoint();
    if (m_autopilot) {
        m_autopilot->steer();
    }
    m_track.push_back(m_race->boat()->getPosition());
    ++m_ticks;
    const int status = m_race->getRaceStatus();
    // Checked after recording, so the step that ends the race is still in the track and the count.
    m_finished = status == RACE_TERMINATED_WITH_SUCCESS || status == RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT;
}
