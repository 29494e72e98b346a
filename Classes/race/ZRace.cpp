#include "race/ZRace.h"

#include <map>

#include "app/ZAnalytics.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZEventSequence.h"
#include "race/ZFloatingObject.h"
#include "race/ZLines.h"
#include "race/ZRaceLevel.h"
#include "race/ZScubaDiver.h"
#include "race/ZStarfish.h"
#include "scores/ZStringUtils.h"
#include "simulation/ZBoat.h"

namespace {
constexpr long kMicrosecondsPerSecond = 1000000;
}

int timeval_subtract(timeval* result, timeval* x, timeval* y) {
    // Carry whole seconds into y so that the microsecond difference lands in [0, 1000000).
    if (x->tv_usec < y->tv_usec) {
        const long n = (y->tv_usec - x->tv_usec) / kMicrosecondsPerSecond + 1;
        y->tv_usec -= kMicrosecondsPerSecond * n;
        y->tv_sec += n;
    }
    if (x->tv_usec - y->tv_usec >= kMicrosecondsPerSecond) {
        const long n = (x->tv_usec - y->tv_usec) / kMicrosecondsPerSecond;
        y->tv_usec += kMicrosecondsPerSecond * n;
        y->tv_sec -= n;
    }
    result->tv_sec = x->tv_sec - y->tv_sec;
    result->tv_usec = x->tv_usec - y->tv_usec;
    return x->tv_sec < y->tv_sec ? 1 : 0;
}

ZRace::ZRace(ZAbstractCourse* course) : m_course(course) {
    m_boat = new ZBoat(this);
    m_lines = new ZLines();
}

ZRace::~ZRace() {
    delete m_course;
    delete m_boat;
    delete m_lines;
}

timeval ZRace::raceTime() {
    return stopWatchTime();
}

timeval ZRace::stopWatchTime() const {
    if (m_paused) {
        return m_pausedRaceTime;
    }
    if (!timeValued(m_startTime)) {
        return timeval{0, 0};
    }
    timeval end = m_endTime;
    if (!timeValued(end)) {
        eng::Clock::timeOfDay(&end);
    }
    timeval start = m_startTime;
    timeval elapsed{0, 0};
    timeval_subtract(&elapsed, &end, &start);
    return elapsed;
}

int ZRace::getRaceStatus() {
    return RACE_NOT_DEFINED;
}

void ZRace::startRace() {
    const std::map<std::string, std::string> parameters{{"course", m_course->getCourseName()}};
    ZAnalytics::logEvent("new race", &parameters);
    const std::vector<ZBuoy*>& path = *m_course->buoys();
    if (!path.empty()) {
        path.front()->startNextBuoyAnimation();
    }
}

void ZRace::startStopWatch() {
    const std::map<std::string, std::string> parameters{{"course", m_course->getCourseName()}};
    ZAnalytics::logEvent("race start", &parameters);
    eng::Clock::timeOfDay(&m_startTime);
    eng::logInfo(eng::LogCategory::Game, "Race started");
}

bool ZRace::isStopWatchStarted() const {
    return m_startTime.tv_sec > 0;
}

bool ZRace::endRace(ZBoat* boat) {
    if (!boat->passedAllBuoys()) {
        return false;
    }
    eng::Clock::timeOfDay(&m_endTime);
    eng::logInfo(eng::LogCategory::Game, "Race terminated");

    // The status is asked after the end time is set, so it reports how the race ended.
    std::map<std::string, std::string> parameters;
    parameters["course"] = m_course->getCourseName();
    parameters["level"] = std::to_string(m_course->getRaceLevel()->getLevel());
    parameters["time"] = ZStringUtils::timeAsStringMMSScc(raceTime());
    parameters["status"] = getRaceStatusAsString();
    ZAnalytics::logEvent("race end", &parameters);
    return true;
}

std::string ZRace::getRaceStatusAsString() {
    return raceStatusText(getRaceStatus());
}

std::string ZRace::raceStatusText(int status) {
    switch (status) {
        case RACE_NOT_DEFINED:
            return "not defined";
        case RACE_NOT_YET_STARTED:
            return "not yet started";
        case RACE_IN_EXECUTION:
            return "in execution";
        case RACE_TERMINATED_WITH_SUCCESS:
            return "terminated with success";
        case RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT:
            return "terminated with failure for timeout";
        default:
            return "";
    }
}

bool ZRace::raceTerminated() const {
    return timeValued(m_startTime) && timeValued(m_endTime);
}

bool ZRace::timeValued(timeval t) {
    return t.tv_sec > 0 || t.tv_usec > 0;
}

void ZRace::step() {
    m_course->getEventSequence()->step();
}

eng::Vec2 ZRace::wind() {
    const b2Vec2 wind = m_course->getEventSequence()->wind();
    return eng::Vec2(wind.x, wind.y);
}

ZFloatingObject* ZRace::floatingObjectToAdd() {
    // An object made before the start stays pending in the sequence.
    if (!isStopWatchStarted()) {
        return nullptr;
    }
    return m_course->getEventSequence()->floatingObjectToAdd();
}

bool ZRace::pause() {
    if (raceTerminated() || m_paused) {
        return false;
    }
    m_pausedRaceTime = stopWatchTime();
    m_startTime = timeval{0, 0};
    m_endTime = timeval{0, 0};
    m_paused = true;
    return true;
}

void ZRace::resume() {
    if (!m_paused) {
        return;
    }
    if (timeValued(m_pausedRaceTime)) {
        timeval now{0, 0};
        eng::Clock::timeOfDay(&now);
        timeval frozen = m_pausedRaceTime;
        timeval_subtract(&m_startTime, &now, &frozen);
        m_pausedRaceTime = timeval{0, 0};
    }
    m_paused = false;
}

void ZRace::collisionBetweenBoatAndScubaDiver(ZBoat* boat, ZScubaDiver* diver) {
    applyCollision(boat, diver, SCUBA_DIVER_EXTRA_TIME);
}

void ZRace::collisionBetweenBoatAndStarfish(ZBoat* boat, ZStarfish* starfish) {
    applyCollision(boat, starfish, STARFISH_EXTRA_TIME);
}

void ZRace::applyCollision(ZBoat* boat, ZFloatingObject* object, long extraTime) {
    // Several fixtures of the hull can report the same object in one step: only the first hit counts.
    if (object->collided()) {
        return;
    }
    if (!isStopWatchStarted()) {
        object->collisionWithBoat(0);
        return;
    }
    object->collisionWithBoat(extraTime);
    boat->addExtraTime(extraTime);
}
