// The race the game plays: its time counts the boat's bonus and penalty seconds, and its status says
// whether the current level's time limit was kept.
#pragma once

#include "race/ZRace.h"

class ZScore;

class ZRaceAgainstTime : public ZRace {
public:
    // A race started by the player draws its seed from the launch's generator; a replay gives its own.
    explicit ZRaceAgainstTime(ZAbstractCourse* course, int64_t raceSeed = ZRandom::drawRaceSeed());
    ~ZRaceAgainstTime() override;

    // The stopwatch plus the boat's extra seconds (microseconds unchanged); may be negative for a moment.
    timeval raceTime() override;
    // Computed anew from the clock at every call; on an end (success or timeout) the score is remade
    // when the race time has changed since the last call.
    int getRaceStatus() override;

    // The result, made when the race has ended; null before.
    ZScore* score() const { return m_score; }

private:
    void replaceScore(timeval time);

    ZScore* m_score = nullptr;
    // The limit of the level raced, taken when the race starts: the end dialog records the level as
    // passed, after which the course's limit is the next level's.
    long m_timeLimit = -1;
};
