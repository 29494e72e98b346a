#include "race/ZAbstractCourse.h"

#include <map>
#include <set>
#include <string>

#include "engine/Log.h"
#include "race/TMXMapExtension.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZRaceLevel.h"
#include "scores/ZBestScorePersistence.h"

const char* const ZAbstractCourse::kType = "type";
const char* const ZAbstractCourse::kName = "name";
const char* const ZAbstractCourse::kBuoy = "buoy";

ZAbstractCourse::ZAbstractCourse(ZRaceLevel* raceLevel, const char* courseName, const char* buttonImage,
                                 const char* selectedButtonImage, const char* tileMapFile,
                                 ZCourseStatus status)
    : m_raceLevel(raceLevel),
      m_courseName(courseName),
      m_buttonImage(buttonImage),
      m_selectedButtonImage(selectedButtonImage),
      m_tileMapFile(tileMapFile),
      m_courseStatus(status),
      m_bestResults(ZBestScorePersistence::createPersistence(courseName)) {
    m_bestResults->retain();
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
        const auto entry = buoysByName.find(std::to_string(i));
        if (entry == buoysByName.end()) {
            eng::logWarning(eng::LogCategory::Content,
                            "Buoy path of %s has no buoy named %zu: the path stops at %zu buoys",
                            m_courseName, i, i);
            break;
        }
        ZBuoy* buoy = new ZBuoy(static_cast<int>(i), world, layer, map, entry->second);
        m_buoysAsRead.push_back(buoy);
        m_buoys.push_back(buoy);
    }
    reviewBuoyPath();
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
    return new ZBuoyPassDetector(m_buoys);
}

ZEventSequence* ZAbstractCourse::getEventSequence() const {
    return m_raceLevel->getEventSequence();
}
