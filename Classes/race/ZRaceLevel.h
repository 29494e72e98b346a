// A course's list of levels and the player's progress through them, kept in the settings store under
// "<course>-lastPassedLevel" (−1, or absent, when no level is passed). Owns the event sequence of the
// race on the course.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "race/ZRaceLevelConfig.h"

class ZEventSequence;
namespace eng {
class SettingsStore;
}

class ZRaceLevel {
public:
    // `courseName` is a static text of the program (not copied). Reads the stored progress.
    explicit ZRaceLevel(const char* courseName);
    virtual ~ZRaceLevel();
    ZRaceLevel(const ZRaceLevel&) = delete;
    ZRaceLevel& operator=(const ZRaceLevel&) = delete;

    void addLevelConfig(ZRaceLevelConfig config);
    // Index of the last level. A race level always holds at least one level (its course adds them).
    int getMaxLevel() const;
    // The level to race: the one after the last passed, or the last one again when all are passed.
    int getLevel() const;
    long getMaxTimeAvailable() const;
    // Made on first use for the level current at that moment; serves the whole race.
    ZEventSequence* getEventSequence();
    // Moves the progress one level on; false (and nothing changes) when every level is passed. The
    // caller stores it with progressWrite.
    bool recordLevelPassed();
    // The write that stores the progress as it stands now. It holds the key and the value, not this
    // object, so it may run on the store's background thread.
    std::function<void(eng::SettingsStore&)> progressWrite() const;
    bool areAllLevelsPassed() const;
    // Races `level` from now on whatever the stored progress, which stays as stored (a watched replay
    // sails the level it was sailed on). False, and nothing changes, when the course has no such level.
    bool setLevelToRace(int level);
    // Stores −1; this object keeps its progress, so only courses made afterwards start again.
    void resetLevels();

    // The last passed level as read from the store, limited to −1 … getMaxLevel().
    int lastPassedLevel() const;
    const std::vector<ZRaceLevelConfig>& levelConfigs() const { return m_levelConfigs; }
    static std::string lastPassedLevelKey(const char* courseName);

private:
    const char* m_courseName;
    std::vector<ZRaceLevelConfig> m_levelConfigs;
    // As stored; the store can hold any integer (for example after a course lost a level).
    int m_lastPassedLevel;
    ZEventSequence* m_eventSequence = nullptr;
};
