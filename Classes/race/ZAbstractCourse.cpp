/*
 * Turns a course record and its tiled map into the path of buoys to sail. The constructor sets up
 * the race level and the best list under one storage key; initializeLayout() later makes a buoy
 * for each consecutive number found in the map, and reviewBuoyPath() then arranges those pointers
 * along the record's route. m_buoysAsRead owns the buoys, while m_buoys is the path, in which a
 * pointer may repeat.
 */
#include "race/ZAbstractCourse.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "race/TMXMapExtension.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZRaceLevel.h"
#include "scores/ZBestScorePersistence.h"

const char* const ZAbstractCourse::kType = "type";
const char* const ZAbstractCourse::kName = "name";
const char* const ZAbstractCourse::kBuoy = "buoy";

namespace {

// One lasting copy of each text, for the program's run (a set's nodes never move).
const char* lastingText(const std::string& text) {
    static std::set<std::string> texts;
    return texts.insert(text).first->c_str();
}

}  // namespace

ZAbstractCourse::ZAbstractCourse(ZCourseRecord record)
    : m_record(std::move(record)),
      m_name(lastingText(m_record.name)),
      m_storageName(lastingText(m_record.storeKey())),
      m_raceLevel(new ZRaceLevel(m_storageName)),
      m_bestResults(ZBestScorePersistence::createPersistence(m_storageName)) {
    m_bestResults->retain();
    for (const ZRaceLevelConfig& level : m_record.levels) {
        m_raceLevel->addLevelConfig(level);
    }
}

ZAbstractCourse::~ZAbstractCourse() {
    m_bestResults->release();
    // A buoy may stand several times in the path; each was made once.
    for (ZBuoy* buoy : m_buoysAsRead) {
        delete buoy;
    }
    delete m_raceLevel;
}

void ZAbstractCourse::initializeLayout(b2World* world, eng::Node* layer, eng::TileMap* map) {
    std::map<std::string, eng::ValueMap> buoysByName;
    for (const eng::ValueMap& object : TMXMapExtension::objectsOfGroup(map, "Buoy path")) {
        if (TMXMapExtension::textFromObjectProperties(object, kType) != kBuoy) {
            continue;
        }
        // A repeated name keeps its first object.
        buoysByName.emplace(TMXMapExtension::textFromObjectProperties(object, kName), object);
    }
    // The path lists the buoys by the numbers of their names, whatever their order in the file.
    for (size_t i = 0; i < buoysByName.size(); ++i) {
        // Names are matched as plain decimal text, so "01" is not found as 1. With buoys 0, 1 and
        // 3 the loop finds nothing at i = 2 and leaves a path of two; buoy 3 is not made.
        const auto entry = buoysByName.find(std::to_string(i));
        if (entry == buoysByName.end()) {
            eng::logWarning(eng::LogCategory::Content,
                            "Buoy path of %s has no buoy named %zu: the path stops at %zu buoys",
                            getCourseName(), i, i);
            break;
        }
        ZBuoy* buoy = new ZBuoy(static_cast<int>(i), world, layer, map, entry->second);
        m_buoysAsRead.push_back(buoy);
        m_buoys.push_back(buoy);
    }
    reviewBuoyPath();
}

void ZAbstractCourse::reviewBuoyPath() {
    if (m_record.route.empty()) {
        return;
    }
    // The route is not empty here, so min_element has an element to point at. A negative number
    // must be caught before the cast to size_t below, which would make it a huge index.
    const bool namesNoBuoyBelowZero = *std::min_element(m_record.route.begin(), m_record.route.end()) >= 0;
    if (!namesNoBuoyBelowZero || m_buoys.size() != size_t(m_record.buoysInRoute())) {
        logWrongBuoyCount();
        return;
    }
    // A copy, since m_buoys is emptied and refilled: with two buoys, the route 0, 1, 0, 1 gives
    // four entries on the same two objects.
    const std::vector<ZBuoy*> asRead = m_buoys;
    m_buoys.clear();
    for (const int buoy : m_record.route) {
        m_buoys.push_back(asRead[size_t(buoy)]);
    }
}

void ZAbstractCourse::logWrongBuoyCount() const {
    eng::logWarning(eng::LogCategory::Content, "%s buoy path should have %d buoys, found %zu",
                    getCourseName(), m_record.buoysInRoute(), m_buoys.size());
}

void ZAbstractCourse::update(float dt) {
    for (ZBuoy* buoy : m_buoys) {
        buoy->update(dt);
    }
}

long ZAbstractCourse::maxTimeAvailableForRaceAgainstTime() const {
    return m_raceLevel->getMaxTimeAvailable();
}

ZBuoyPassDetector* ZAbstractCourse::createBuoyPassDetector() {
    // The detector keeps a pointer to m_buoys, so it must not be used once the course is gone.
    return new ZBuoyPassDetector(m_buoys);
}

ZEventSequence* ZAbstractCourse::getEventSequence() const {
    return m_raceLevel->getEventSequence();
}
