// What every course shares: its record (name, pictures, map, status, levels, route), the buoy path read
// from its tiled map and laid out along the record's route, its levels, the event sequence of the
// current race and its best-ten list. The concrete courses are made from their records by the course
// registry.
#pragma once

#include <vector>

#include "race/ZCourseRecord.h"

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

    // Makes the race level of the record's levels, which reads the stored progress, and opens the
    // course's best list.
    explicit ZAbstractCourse(ZCourseRecord record);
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

    const ZCourseRecord& record() const { return m_record; }
    const char* getCourseName() const { return m_name; }
    // The key of the course's stored progress, best list and ghosts (its name for a shipped course).
    const char* storageName() const { return m_storageName; }
    const char* tileMapFileName() const { return m_record.tileMapFile.c_str(); }
    const char* courseImageNameForButton() const { return m_record.buttonImage.c_str(); }
    const char* courseImageNameForSelectedButton() const { return m_record.selectedButtonImage.c_str(); }
    ZCourseStatus getCourseStatus() const { return m_record.status; }
    std::vector<ZBuoy*>* buoys() { return &m_buoys; }
    ZRaceLevel* getRaceLevel() const { return m_raceLevel; }
    ZEventSequence* getEventSequence() const;

protected:
    // Turns the buoys as read (by their names 0, 1, …) into the path to sail: the record's route when the
    // map has the buoys it names, and no more; otherwise the path as read, logged.
    virtual void reviewBuoyPath();
    // The log line of a map whose buoys are not those of the route.
    virtual void logWrongBuoyCount() const;

    std::vector<ZBuoy*> m_buoys;

private:
    const ZCourseRecord m_record;
    // The record's name kept for the whole run: the race level and the best list (which may outlive
    // the course) keep pointers to it.
    const char* m_name;
    const char* m_storageName;
    std::vector<ZBuoy*> m_buoysAsRead;  // each buoy once, for their destruction
    ZRaceLevel* m_raceLevel;
    ZBestScorePersistence* m_bestResults;
};
