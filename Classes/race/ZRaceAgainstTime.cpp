#include "race/ZRaceAgainstTime.h"

#include "race/ZAbstractCourse.h"
#include "scores/ZScore.h"
#include "simulation/ZBoat.h"

ZRaceAgainstTime::ZRaceAgainstTime(ZAbstractCourse* course, int64_t raceSeed) : ZRace(course, raceSeed) {}

ZRaceAgainstTime::~ZRaceAgainstTime() {
    if (m_score) {
        m_score->release();
    }
}

timeval ZRaceAgainstTime::raceTime() {
    timeval time = ZRace::raceTime();
    time.tv_sec += boat()->getExtraTime();
    return time;
}

int ZRaceAgainstTime::getRaceStatus() {
    // "Not yet started" is decided on the stopwatch itself: with a bonus, the race time can pass through
    // exactly zero (or a whole negative second) while the race runs.
    if (!timeValued(stopWatchTime())) {
        return RACE_NOT_YET_STARTED;
    }
    if (m_timeLimit < 0) {
        m_timeLimit = course()->maxTimeAvailableForRaceAgainstTime();
    }
    const timeval time = raceTime();
    if (time.tv_sec > m_timeLimit) {
        replaceScore(time);
        return RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT;
    }
    if (raceTerminated()) {
        replaceScore(time);
        return RACE_TERMINATED_WITH_SUCCESS;
    }
    return RACE_IN_EXECUTION;
}

void ZRaceAgainstTime::replaceScore(timeval time) {
    // The status is polled on every tick after the end: the same result stays the same object, so the
    // name the player gives it is not dropped by the next poll.
    if (m_score && m_score->raceTime().tv_sec == time.tv_sec && m_score->raceTime().tv_usec == time.tv_usec) {
        return;
    }
    ZScore* score = ZScore::create(time);
    score->retain();
    if (m_score) {
        m_score->release();
    }
    m_score = score;
}
