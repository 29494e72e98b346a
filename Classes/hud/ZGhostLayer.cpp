/*
 * Records the current run while it moves a stored or given ghost in time with the stopwatch. Each
 * update first records the race, then shows the splits that were added, moves the ghost's pictures
 * and, once the race has succeeded, closes the recording. From then on m_finished stops further
 * ticks and lets ghostWrite hand out the write. Without a ghost the run is still recorded, but no
 * pictures are made and no splits are shown.
 */
#include "hud/ZGhostLayer.h"

#include <cmath>
#include <cstdio>

#include "app/ZAngles.h"
#include "engine/ColorLayer.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "hud/ZGhostBoat.h"
#include "hud/ZSailingFieldMapLayer.h"
#include "race/ZAbstractCourse.h"
#include "race/ZGhostStore.h"
#include "race/ZRace.h"
#include "race/ZRaceLevel.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZGraphicsEffects.h"

namespace {
constexpr double kMicrosecondsPerSecond = 1e6;

// Joins whole seconds and microseconds: 12 s and 340000 us give 12.34.
double seconds(timeval time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / kMicrosecondsPerSecond;
}
}  // namespace

ZGhostLayer::Split ZGhostLayer::splitFor(double difference) {
    // The sign is taken after rounding, so text and colour agree: -1.37 becomes -14 tenths, shown
    // as 1.4 with a minus and ahead, while -0.04 becomes 0, shown as "+0.0 s" and not ahead.
    const long tenths = std::lround(difference * 10.);
    char text[32];
    // A true minus sign: the hyphen reads as a dash beside the digits.
    std::snprintf(text, sizeof text, "%s%ld.%ld s", tenths < 0 ? "\u2212" : "+", std::labs(tenths) / 10,
                  std::labs(tenths) % 10);
    return Split{text, tenths < 0};
}

ZGhostLayer* ZGhostLayer::create(ZRace* race, ZSailingFieldLayer* field, ZSailingFieldMapLayer* map,
                                 std::optional<ZGhostTrack> ghost) {
    return eng::createAndInit(new ZGhostLayer(), race, field, map, std::move(ghost));
}

bool ZGhostLayer::init(ZRace* race, ZSailingFieldLayer* field, ZSailingFieldMapLayer* map,
                       std::optional<ZGhostTrack> ghost) {
    if (!eng::Node::init()) {
        return false;
    }
    m_race = race;
    m_field = field;
    m_map = map;
    ZAbstractCourse* course = race->course();
    // A ghost passed in is used as it is, and the store is read only without one. The result may
    // still be empty, so the code below tests m_ghost before using it.
    m_ghost = ghost ? std::move(ghost)
                    : ZGhostStore(eng::SettingsStore::instance())
                          .load(course->storageName(), course->getRaceLevel()->getLevel(), timeLimit());
    field->addChild(this, kFieldZOrder);
    if (m_ghost) {
        m_ghostBoat = ZGhostBoat::create();
        addChild(m_ghostBoat);
        m_mapMarker = eng::Sprite::createWithSpriteFrameName("playerBoat4map.png");
        m_mapMarker->setOpacity(kMapMarkerOpacity);
        m_mapMarker->setColor(ZGhostBoat::kTint);
        map->background()->addChild(m_mapMarker);
        // Places the boat and the marker at the ghost's start now, so they are not left at their
        // initial position until the first tick.
        showGhost();
    }
    return true;
}

void ZGhostLayer::addMovingNodes(std::vector<ZStepInterpolation::Moving>& nodes) const {
    if (!m_ghostBoat) {
        return;
    }
    nodes.push_back({m_ghostBoat, false, false});
    nodes.push_back({m_ghostBoat->hull(), true, false});
    nodes.push_back({m_ghostBoat->sail(), true, false});
}

void ZGhostLayer::update(float) {
    if (m_finished) {
        return;
    }
    const size_t added = m_recorder.record(*m_race);
    // Only the splits added in this tick are shown: with three recorded and one of them new, the
    // loop runs for index 2 alone.
    for (size_t i = m_recorder.track().splits().size() - added; i < m_recorder.track().splits().size(); ++i) {
        showSplit(i);
    }
    if (m_ghost) {
        showGhost();
    }
    if (m_race->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS) {
        finish();
    }
}

double ZGhostLayer::timeLimit() const {
    return static_cast<double>(m_race->course()->getRaceLevel()->getMaxTimeAvailable());
}

double ZGhostLayer::stopwatchSeconds() const {
    // The base race's clock, without the bonus and penalty seconds: the ghost's line runs in real time.
    return seconds(m_race->ZRace::raceTime());
}

void ZGhostLayer::finish() {
    // Set before showSplit is called, which reads it to tell the arrival from a buoy.
    m_finished = true;
    m_recorder.finish(*m_race);
    // Relies on the recorder's finish having run, so that the last split is the arrival; with no
    // split at all the index would wrap.
    showSplit(m_recorder.track().splits().size() - 1);
}

std::function<void(eng::SettingsStore&)> ZGhostLayer::ghostWrite() const {
    if (!m_finished) return nullptr;
    ZAbstractCourse* course = m_race->course();
    // The captures are evaluated here, while the race is at hand, and include neither this layer
    // nor the race. The replay pointer given to saveIfBest points into the closure itself, so it
    // holds for the length of that call.
    return [course = std::string(course->storageName()), level = course->getRaceLevel()->getLevel(),
            limit = timeLimit(), track = m_recorder.track(),
            replay = m_race->replay()](eng::SettingsStore& store) {
        ZGhostStore(store).saveIfBest(course, level, track, limit, &replay);
    };
}

void ZGhostLayer::showSplit(size_t index) {
    // The arrival is the ghost's last split, whatever the number of buoys before it.
    const bool arrival = m_finished;
    if (!m_ghost || m_ghost->splits().empty()) return;
    // The ghost's last split is kept for the arrival: a ghost with four splits is compared at
    // indexes 0 to 2, and a further buoy shows nothing.
    if (!arrival && index + 1 >= m_ghost->splits().size()) return;
    const double ghostTime = arrival ? m_ghost->finishTime() : m_ghost->splits()[index];
    // Own time minus the ghost's, so a negative difference means the player got there sooner.
    const Split split = splitFor(m_recorder.track().splits()[index] - ghostTime);
    const eng::Vec2 where = m_race->boat()->getPosition() + eng::Vec2(0.f, kMessageAboveBoat);
    if (split.ahead) {
        ZGraphicsEffects::showTransientGreenMessage(split.text.c_str(), m_field, where, kMessageZOrder);
    } else {
        ZGraphicsEffects::showTransientOrangeMessage(split.text.c_str(), m_field, where, kMessageZOrder);
    }
}

void ZGhostLayer::showGhost() {
    // Before the stopwatch starts the ghost waits at its start.
    const ZGhostSample sample = m_ghost->sampleAt(m_race->isStopWatchStarted() ? stopwatchSeconds() : 0.);
    m_ghostBoat->showSample(sample);
    // The sample is in field points, so the marker needs the map's conversion, while the ghost
    // boat on the field takes the position as it is.
    m_mapMarker->setPosition(m_map->toMapPoint(sample.position));
    m_mapMarker->setRotation(ZAngles::pictureRotation(sample.heading));
}
