/*
 * Runs one race in simulation steps: the stopwatch is a difference of step counts, not a reading
 * of real time. Each step takes the boat's command from a followed replay if there is one,
 * advances the course's events, ticks the clock, then hashes the state and records it with the
 * command. The stopwatch starts, ends, pauses and resumes by moving the start and end step, and
 * several other methods ask whether a start step is set. A replay is the recording so far,
 * completed with the course, seed and result.
 */
#include "race/ZRace.h"

#include <map>

#include "app/ZAnalytics.h"
#include "engine/Log.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZCourseRegistry.h"
#include "race/ZEventSequence.h"
#include "race/ZFloatingObject.h"
#include "race/ZLines.h"
#include "race/ZRaceLevel.h"
#include "race/ZScubaDiver.h"
#include "race/ZStarfish.h"
#include "race/ZStateHash.h"
#include "scores/ZStringUtils.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSail.h"

namespace {
constexpr long kMicrosecondsPerSecond = 1000000;
}

// Puts x - y in `result` and returns 1 when the difference is negative, otherwise 0. `y` is
// altered on the way, so callers must not rely on it afterwards.
int timeval_subtract(timeval* result, timeval* x, timeval* y) {
    // Carry whole seconds into y so that the microsecond difference lands in [0, 1000000).
    if (x->tv_usec < y->tv_usec) {
        // For 5 s 200000 minus 3 s 700000, n is 1 and y becomes 4 s -300000, which gives 1 s
        // 500000.
        const long n = (y->tv_usec - x->tv_usec) / kMicrosecondsPerSecond + 1;
        y->tv_usec -= kMicrosecondsPerSecond * n;
        y->tv_sec += n;
    }
    // Also settles the case where y was ahead by exactly 1000000 microseconds: the carry above
    // then leaves a difference of 1000000, and this brings it to 0.
    if (x->tv_usec - y->tv_usec >= kMicrosecondsPerSecond) {
        const long n = (x->tv_usec - y->tv_usec) / kMicrosecondsPerSecond;
        y->tv_usec += kMicrosecondsPerSecond * n;
        y->tv_sec -= n;
    }
    result->tv_sec = x->tv_sec - y->tv_sec;
    result->tv_usec = x->tv_usec - y->tv_usec;
    return x->tv_sec < y->tv_sec ? 1 : 0;
}

ZRace::ZRace(ZAbstractCourse* course, int64_t raceSeed)
    : m_course(course), m_raceSeed(raceSeed), m_random(raceSeed) {
    // The level raced: passing it moves the course on to the next before the replay is asked for.
    m_recording.level = m_course->getRaceLevel()->getLevel();
    // The boat receives a race that is still being built: the lines are not made yet, and a
    // derived race's own part does not exist.
    m_boat = new ZBoat(this);
    m_lines = new ZLines();
}

ZRace::~ZRace() {
    // The race owns the course handed to its constructor, so the caller must not delete it.
    delete m_course;
    delete m_boat;
    delete m_lines;
}

// The plain race adds nothing to the stopwatch. ZGhostRecorder calls this version by name to get
// the time without bonus or penalty seconds, whatever a derived race answers.
timeval ZRace::raceTime() {
    return stopWatchTime();
}

timeval ZRace::stopWatchTime() const {
    return ZRaceClock::timeOfSteps(stopWatchSteps());
}

long ZRace::stopWatchSteps() const {
    // Asked first because pause() clears the start step; the next test would otherwise report 0
    // for a paused race.
    if (m_paused) {
        return m_pausedSteps;
    }
    if (m_startStep == kNoStep) {
        return 0;
    }
    // After the end the count stays frozen while the clock may go on: start 120 and end 4920 give
    // 4800 steps at any later moment.
    const long end = m_endStep != kNoStep ? m_endStep : m_clock.steps();
    return end - m_startStep;
}

int ZRace::getRaceStatus() {
    return RACE_NOT_DEFINED;
}

void ZRace::startRace() {
    const std::map<std::string, std::string> parameters{{"course", m_course->getCourseName()}};
    logRaceEvent("new race", parameters);
    const std::vector<ZBuoy*>& path = *m_course->buoys();
    if (!path.empty()) {
        path.front()->startNextBuoyAnimation();
    }
}

void ZRace::startStopWatch() {
    const std::map<std::string, std::string> parameters{{"course", m_course->getCourseName()}};
    logRaceEvent("race start", parameters);
    m_startStep = m_clock.steps();
    eng::logInfo(eng::LogCategory::Game, "Race started");
}

bool ZRace::isStopWatchStarted() const {
    return m_startStep != kNoStep;
}

bool ZRace::endRace(ZBoat* boat) {
    // Crossing the line with buoys still to round changes nothing, and the race goes on.
    if (!boat->passedAllBuoys()) {
        return false;
    }
    m_endStep = m_clock.steps();
    eng::logInfo(eng::LogCategory::Game, "Race terminated");

    // The status is asked after the end time is set, so it reports how the race ended.
    std::map<std::string, std::string> parameters;
    parameters["course"] = m_course->getCourseName();
    parameters["level"] = std::to_string(m_course->getRaceLevel()->getLevel());
    parameters["time"] = ZStringUtils::timeAsStringMMSScc(raceTime());
    parameters["status"] = getRaceStatusAsString();
    logRaceEvent("race end", parameters);
    return true;
}

void ZRace::logRaceEvent(const char* name, const std::map<std::string, std::string>& parameters) const {
    // A replay sailed again (watched, or checked) is no race of the player's.
    if (!m_followed) {
        ZAnalytics::logEvent(name, &parameters);
    }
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
    return m_startStep != kNoStep && m_endStep != kNoStep;
}

bool ZRace::timeValued(timeval t) {
    return t.tv_sec > 0 || t.tv_usec > 0;
}

void ZRace::step() {
    // Read before the tick, so the replayed command and the recorded step share one index, counted
    // from the clock's value on entry.
    const auto step = static_cast<uint64_t>(m_clock.steps());
    if (m_followed) {
        // The command is set before the step is recorded, so a followed race records the rotation
        // it was given.
        m_boat->setRotation(m_followed->commandAt(step));
    }
    m_course->getEventSequence()->step(m_clock.wholeSeconds(), m_random);
    m_clock.tick();
    // Taken after the events and the tick, so the hash covers the new step count and the random
    // state left by this step.
    m_lastStateHash = stateHash();
    m_recording.recordStep(step, m_boat->getRotation(), m_lastStateHash);
    if (m_stateTrace) {
        m_stateTrace->push_back(m_lastStateHash);
    }
}

ZReplay ZRace::replay() {
    // Works on a copy, so it can be asked for during the race and the recording goes on untouched.
    ZReplay replay = m_recording;
    replay.courseName = m_course->getCourseName();
    replay.courseHash = ZCourseRegistry::contentHash(m_course->record());
    replay.raceSeed = m_raceSeed;
    replay.build = ZReplay::currentBuild();
    replay.result.status = getRaceStatus();
    const timeval time = raceTime();
    // Turns the race time back into whole steps. If a step were 10000 microseconds, 2 s 500000
    // would give 2500000 / 10000 = 250. Since raceTime() is used, a derived race's extra seconds
    // count here, while `steps` below is the plain clock.
    replay.result.timeSteps = (static_cast<int64_t>(time.tv_sec) * kMicrosecondsPerSecond + time.tv_usec) /
                              ZRaceClock::microsecondsPerStep();
    replay.result.buoysRounded = m_boat->getBuoyPassDetector()->nextBuoyIndex();
    replay.result.steps = static_cast<uint64_t>(m_clock.steps());
    replay.result.stateHash = m_lastStateHash;
    return replay;
}

void ZRace::followReplay(const ZReplay& replay) {
    // Keeps its own copy, so the caller's replay may go. From here on step() steers by it and race
    // events are no longer logged.
    m_followed = std::make_unique<const ZReplay>(replay);
}

// Condenses what decides how the race goes on into one number, so two runs can be compared step by
// step. Adding or removing a value here changes the hashes that recordings carry, and they no
// longer match those of earlier ones.
uint64_t ZRace::stateHash() {
    ZStateHash hash;
    const b2Body* hull = m_boat->GetBody();
    // A boat or sail without a body adds nothing, so the hash can be asked for before the bodies
    // exist.
    if (hull) {
        hash.add(hull->GetPosition())
            .add(hull->GetAngle())
            .add(hull->GetLinearVelocity())
            .add(hull->GetAngularVelocity());
    }
    if (const ZSail* sail = m_boat->GetSail(); sail && sail->GetBody()) {
        const b2Body* body = sail->GetBody();
        hash.add(body->GetPosition())
            .add(body->GetAngle())
            .add(body->GetLinearVelocity())
            .add(body->GetAngularVelocity());
    }
    hash.add(m_course->getEventSequence()->wind());
    hash.add(static_cast<int64_t>(m_clock.steps())).add(static_cast<int64_t>(stopWatchSteps()));
    // Two runs with the boat in the same place still differ if one has drawn another random number
    // or gained other extra time.
    hash.add(m_random.state()).add(static_cast<int64_t>(m_boat->getExtraTime()));
    hash.add(static_cast<int64_t>(m_boat->getBuoyPassDetector()->nextBuoyIndex()));
    return hash.value();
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
    // A finished race is refused because clearing its start and end steps would make it look
    // unfinished.
    if (raceTerminated() || m_paused) {
        return false;
    }
    // Must come first: once the steps are cleared or the paused flag is set, stopWatchSteps() no
    // longer gives the running value.
    m_pausedSteps = stopWatchSteps();
    // While paused, isStopWatchStarted() is therefore false: no floating object is handed out and
    // a collision costs no time.
    m_startStep = kNoStep;
    m_endStep = kNoStep;
    m_paused = true;
    return true;
}

void ZRace::resume() {
    if (!m_paused) {
        return;
    }
    // No step runs while the race is paused, so the stopwatch simply continues from the frozen value.
    if (m_pausedSteps > 0) {
        // Moves the start so the count goes on where it stopped: paused at 300 with the clock at
        // 1000, the start becomes 700. A race paused before its start has 0 here and stays
        // unstarted.
        m_startStep = m_clock.steps() - m_pausedSteps;
        m_pausedSteps = 0;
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
        // Before the start the object still learns of the hit, but with no time attached, and the
        // boat's extra time is untouched.
        object->collisionWithBoat(0);
        return;
    }
    object->collisionWithBoat(extraTime);
    // The object and the boat get the same amount, so what the object was told agrees with what
    // the boat is charged or granted.
    boat->addExtraTime(extraTime);
}
