/*
 * Derives the level to race, its time limit and its event sequence from one number, the last
 * passed level. That number is read from the settings store at construction; progress made later
 * stays in memory until the caller runs the function that progressWrite returns. Levels have to be
 * added before the time limit or the event sequence is asked for, since both index the list.
 */
#include "race/ZRaceLevel.h"

#include <algorithm>
#include <cstdio>

#include "engine/SettingsStore.h"
#include "race/ZEventSequence.h"

ZRaceLevel::ZRaceLevel(const char* courseName)
    : m_courseName(courseName),
      m_lastPassedLevel(eng::SettingsStore::instance().getIntegerForKey(lastPassedLevelKey(courseName), -1)) {
}

ZRaceLevel::~ZRaceLevel() {
    delete m_eventSequence;
}

std::string ZRaceLevel::lastPassedLevelKey(const char* courseName) {
    char key[256];
    std::snprintf(key, sizeof key, "%s-lastPassedLevel", courseName);
    return key;
}

void ZRaceLevel::addLevelConfig(ZRaceLevelConfig config) {
    m_levelConfigs.push_back(config);
}

int ZRaceLevel::getMaxLevel() const {
    return static_cast<int>(m_levelConfigs.size()) - 1;
}

int ZRaceLevel::lastPassedLevel() const {
    // Limited when read, not when loaded: the levels are added after construction.
    return std::clamp(m_lastPassedLevel, -1, getMaxLevel());
}

// With three levels the last index is 2: a last passed level of -1 gives 0, 1 gives 2, and 2 gives
// 2 again.
int ZRaceLevel::getLevel() const {
    const int lastPassed = lastPassedLevel();
    return lastPassed == getMaxLevel() ? lastPassed : lastPassed + 1;
}

bool ZRaceLevel::setLevelToRace(int level) {
    if (level < 0 || level > getMaxLevel()) {
        return false;
    }
    // The last level is raced again once every level is passed, so one before any level races it.
    m_lastPassedLevel = level - 1;
    return true;
}

long ZRaceLevel::getMaxTimeAvailable() const {
    return m_levelConfigs[static_cast<size_t>(getLevel())].maxTime();
}

// A later recordLevelPassed moves getLevel on but leaves this sequence as it was made.
ZEventSequence* ZRaceLevel::getEventSequence() {
    if (!m_eventSequence) {
        const ZRaceLevelConfig& config = m_levelConfigs[static_cast<size_t>(getLevel())];
        m_eventSequence = new ZEventSequence(config.eventPeriod(), config.eventCount());
    }
    return m_eventSequence;
}

bool ZRaceLevel::recordLevelPassed() {
    const int lastPassed = lastPassedLevel();
    if (lastPassed >= getMaxLevel()) {
        return false;
    }
    // Counts on from the limited value, so a stored -5 becomes 0 here, not -4.
    m_lastPassedLevel = lastPassed + 1;
    return true;
}

std::function<void(eng::SettingsStore&)> ZRaceLevel::progressWrite() const {
    return [key = lastPassedLevelKey(m_courseName), value = m_lastPassedLevel](eng::SettingsStore& store) {
        store.setIntegerForKey(key, value);
    };
}

bool ZRaceLevel::areAllLevelsPassed() const {
    return lastPassedLevel() == getMaxLevel();
}

void ZRaceLevel::resetLevels() {
    eng::SettingsStore::instance().setIntegerForKey(lastPassedLevelKey(m_courseName), -1);
}
