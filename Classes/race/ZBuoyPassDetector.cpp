/*
 * Follows the boat through a wedge centred on the next buoy's passing direction. check() turns a
 * position into a signed angle, enterZone() keeps its sign at entry, and leaveZone() compares that
 * with the sign at exit. Turning back out on the same side clears the entry and leaves the same
 * buoy next.
 */
#include "race/ZBuoyPassDetector.h"

#include <cmath>

#include "app/ZAudioManager.h"
#include "engine/Log.h"
#include "race/ZBuoy.h"

ZBuoyPassDetector::ZBuoyPassDetector(std::vector<ZBuoy*>& buoyPath) : m_buoyPath(&buoyPath) {}

ZBuoy* ZBuoyPassDetector::getNextBuoyToPass() const {
    if (m_nextBuoyIndex < static_cast<int>(m_buoyPath->size())) {
        return (*m_buoyPath)[static_cast<size_t>(m_nextBuoyIndex)];
    }
    return nullptr;
}

bool ZBuoyPassDetector::passedAllBuoys() const {
    return m_nextBuoyIndex == static_cast<int>(m_buoyPath->size());
}

void ZBuoyPassDetector::check(b2Vec2 position) {
    ZBuoy* buoy = getNextBuoyToPass();
    if (!buoy) {
        return;
    }
    const float angle = buoy->angleFromPassing(position);
    const float magnitude = std::fabs(angle);
    // For a buoy kept to port, the angles -0.5, -0.3, 0.3, 0.5 enter at -0.3 and leave at 0.5,
    // which rounds it. An angle exactly on the limit changes nothing.
    if (magnitude < BUOY_ZONE_HALF_ANGLE) {
        enterZone(angle);
    } else if (magnitude > BUOY_ZONE_HALF_ANGLE && insideZone()) {
        leaveZone(buoy, angle);
    }
}

void ZBuoyPassDetector::enterZone(float angle) {
    if (insideZone()) {
        return;
    }
    eng::logDebug(eng::LogCategory::Game, "Ok, in buoy zone");
    m_enteredFromNegativeSide = angle < 0;
    m_enteredFromPositiveSide = !(angle < 0);
}

void ZBuoyPassDetector::leaveZone(ZBuoy* buoy, float angle) {
    // Kept to port, rounded only when the boat came in on the clockwise side and left on the
    // counter-clockwise side; kept to starboard, the other way round.
    const bool rounded = buoy->roundedToStarboard() ? angle < 0 && m_enteredFromPositiveSide
                                                    : angle > 0 && m_enteredFromNegativeSide;
    if (rounded) {
        buoyRounded(buoy);
    }
    m_enteredFromNegativeSide = false;
    m_enteredFromPositiveSide = false;
}

void ZBuoyPassDetector::buoyRounded(ZBuoy* buoy) {
    eng::logInfo(eng::LogCategory::Game, "Ok, the buoy is passed");
    buoy->stopNextBuoyAnimation();
    ZAudioManager::getInstance()->playEffect(ZAudioManager::SHIP_BELL, false);
    // Advanced before the next buoy is looked up. The old marking is stopped first, so a buoy
    // standing twice in a row ends up marked as next again.
    ++m_nextBuoyIndex;
    if (ZBuoy* next = getNextBuoyToPass()) {
        next->startNextBuoyAnimation();
    }
}
