// What every course shares: the buoy path read from its tiled map, its levels, the event sequence of
// the current race and its best-ten list. The concrete courses fix names, pictures, map, status and
// levels, and turn the buoys read from the map into the order in which they must be rounded.
#pragma once

#include <vector>

#include "race/ZCourseStatus.h"

class b2World;
class ZBestScorePersistence;
class ZBuoy;
class ZBuoyPassDetector;
class ZEventSequence;
class ZRaceLevel;

namespace eng {
class Node;
class TileMap;
}  // namespace eng

class ZAbstractCourse {
public:
    static const char* const kType;
    static const char* const kName;
    static const char* const kBuoy;

    // The texts are static texts of the program and are not copied. Takes ownership of the race level.
    ZAbstractCourse(ZRaceLevel* raceLevel, const char* courseName, const char* buttonImage,
                    const char* selectedButtonImage, const char* tileMapFile, ZCourseStatus status);
    virtual ~ZAbstractCourse();
    ZAbstractCourse(const ZAbstractCourse&) = delete;
    ZAbstractCourse& operator=(const ZAbstractCourse&) = delete;

    // Makes the buoys of the map's group "Buoy path" and fixes the path; called once by the field.
    void initializeLayout(b2World* world, eng::Node* layer, eng::TileMap* map);
    void update(float dt);
    long maxTimeAvailableForRaceAgainstTime() const;
    // A detector that reads this course's path itself (owned by the caller).
    ZBuoyPassDetector* createBuoyPassDetector();
    ZBestScorePersistence* bestResults() const { return m_bestResults; }

    const char* getCourseName() const { return m_courseName; }
    const char* tileMapFileName() const { return m_tileMapFile; }
    const char* courseImageNameForButton() const { return m_buttonImage; }
    const char* courseImageNameForSelectedButton() const { return m_selectedButtonImage; }
    ZCourseStatus getCourseStatus() const { return m_courseStatus; }
    std::vector<ZBuoy*>* buoys() { return &m_buoys; }
    ZRaceLevel* getRaceLevel() const { return m_raceLevel; }
    ZEventSequence* getEventSequence() const;

protected:
    // Turns the buoys as read (by their names 0, 1, …) into the path to sail.
    virtual void reviewBuoyPath() = 0;

    std::vector<ZBuoy*> m_buoys;

private:
    std::vector<ZBuoy*> m_buoysAsRead;  // each buoy once, for their destruction
    ZRaceLevel* m_raceLevel;
    const char* m_courseName;
    const char* m_buttonImage;
    const char* m_selectedButtonImage;
    const char* m_tileMapFile;
    ZCourseStatus m_courseStatus;
    ZBestScorePersistence* m_bestResults;
};
