/*
 * Counts the boat's touches of line edges and lets the race's status decide which line matters:
 * the start line before the race, the arrival line during it.
 */
#include "simulation/ZBoatLinesContactHandler.h"

#include "app/ZAudioManager.h"
#include "race/ZRace.h"

ZBoatLinesContactHandler::ZBoatLinesContactHandler(ZRace* race)
    : AbstractContactHandler(race), m_lineContactCount(0) {}

ZBoatLinesContactHandler::~ZBoatLinesContactHandler() = default;

bool ZBoatLinesContactHandler::isEnteringEdge(const ZUserDataInBody* edge) {
    // The edge's data is a number kept in the pointer, not an address, so it must not be
    // dereferenced.
    return reinterpret_cast<uintptr_t>(edge->GetData()) == 1;
}

void ZBoatLinesContactHandler::BeginContact(b2Contact* contact) {
    ZUserDataInBody* edge = fixtureUserDataOfType(contact, USER_DATA_LINES);
    ZUserDataInBody* boatTag = bodyUserDataOfType(contact, USER_DATA_BOAT);
    // Counted before any test, because EndContact takes one off for every contact. Skipping some
    // here would push the count below zero, and later crossings would be missed.
    ++m_lineContactCount;
    // Only the first line edge touched after touching none counts.
    if (m_lineContactCount != 1 || !edge || !boatTag || !isEnteringEdge(edge)) {
        return;
    }
    const int status = m_race->getRaceStatus();
    if (status == RACE_NOT_YET_STARTED && edge->GetDataType() == USER_DATA_START_LINE) {
        crossStartLine();
    } else if (status == RACE_IN_EXECUTION && edge->GetDataType() == USER_DATA_ARRIVAL_LINE) {
        crossArrivalLine(boatTag);
    }
}

void ZBoatLinesContactHandler::EndContact(b2Contact* /*contact*/) {
    --m_lineContactCount;
}

void ZBoatLinesContactHandler::crossStartLine() {
    m_race->startStopWatch();
    ZAudioManager::getInstance()->playEffect(ZAudioManager::AIR_HORN_SOUND, false);
}

void ZBoatLinesContactHandler::crossArrivalLine(ZUserDataInBody* boatTag) {
    // The horn sounds only when endRace returns true.
    if (m_race->endRace(static_cast<ZBoat*>(boatTag->GetData()))) {
        ZAudioManager::getInstance()->playEffect(ZAudioManager::AIR_HORN_SOUND, false);
    }
}
