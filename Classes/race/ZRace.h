// One race on one course: owns the course, the player's boat and the start and arrival lines, runs the
// stopwatch on the race's own clock of steps, answers the race time and status, hands the event sequence's
// wind and floating objects to the sailing field, and applies the time a floating object gives when the boat
// hits it.
#pragma once

#include <sys/time.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "race/ZRaceClock.h"
#include "race/ZRandom.h"
#include "race/ZReplay.h"

class ZAbstractCourse;
class ZBoat;
class ZFloatingObject;
class ZLines;
class ZScubaDiver;
class ZStarfish;

// Race status values (an int, so that derived races and the handlers share one vocabulary).
enum ZRaceStatus : int {
    RACE_NOT_DEFINED = 0,
    RACE_NOT_YET_STARTED = 1,
    RACE_IN_EXECUTION = 2,
    RACE_TERMINATED_WITH_SUCCESS = 3,
    RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT = 4,
};

// result = x − y, normalised so that 0 ≤ result microseconds < 1000000; y is normalised in place.
// Returns 1 when the difference is negative, else 0.
int timeval_subtract(timeval* result, timeval* x, timeval* y);

class ZRace {
public:
    static constexpr long SCUBA_DIVER_EXTRA_TIME = 5;
    static constexpr long STARFISH_EXTRA_TIME = -3;

    // Takes ownership of the course; makes the boat (which takes a pass detector from the course) and
    // the lines. The race's wind, events and floating objects draw from a generator of its own, seeded
    // with `raceSeed`.
    ZRace(ZAbstractCourse* course, int64_t raceSeed);
    virtual ~ZRace();
    ZRace(const ZRace&) = delete;
    ZRace& operator=(const ZRace&) = delete;

    // Stopwatch time (seconds, microseconds): the race steps run since the start line; zero while not
    // started.
    virtual timeval raceTime();
    virtual int getRaceStatus();

    ZAbstractCourse* course() const { return m_course; }
    ZBoat* boat() const { return m_boat; }
    ZLines* raceLines() const { return m_lines; }

    // Called once when the race scene has laid out the field: announces the race and marks the first buoy.
    void startRace();
    // The boat entered the start line.
    void startStopWatch();
    bool isStopWatchStarted() const;
    // Ends the race when the boat has rounded every buoy; false (and nothing changes) otherwise.
    bool endRace(ZBoat* boat);
    std::string getRaceStatusAsString();
    static std::string raceStatusText(int status);
    bool raceTerminated() const;
    static bool timeValued(timeval t);

    // Per-tick event sequence step (wind shifts, floating objects), before and after the start alike;
    // then the race's clock moves on by one step, which the race's recording keeps with the helm's
    // command (the one a followed replay gives, when there is one).
    void step();
    // The race so far as a replay: its inputs, and the result it has now.
    ZReplay replay();
    // From now on the helm holds `replay`'s command at each step, whatever else sets it.
    void followReplay(const ZReplay& replay);
    bool followsReplay() const { return m_followed != nullptr; }
    // The replay followed, or null.
    const ZReplay* followedReplay() const { return m_followed.get(); }
    // A hash of what decides the race's next steps: the boat's and sail's bodies, the wind, the clock,
    // the generator, the stopwatch, the extra seconds and the buoys rounded.
    uint64_t stateHash();
    // Each step's state hash (taken as step() ends) is appended to `trace`; null: none.
    void traceStateHashes(std::vector<uint64_t>* trace) { m_stateTrace = trace; }
    const ZRaceClock& clock() const { return m_clock; }
    int64_t raceSeed() const { return m_raceSeed; }
    ZRandom& random() { return m_random; }
    eng::Vec2 wind();
    // A floating object to put into the water, owned by the caller from then on; null before the start.
    ZFloatingObject* floatingObjectToAdd();

    // Freezes the stopwatch; false when the race is finished or already paused.
    bool pause();
    // Continues the stopwatch from the frozen value; the time spent paused never counts.
    void resume();
    bool isPaused() const { return m_paused; }

    void collisionBetweenBoatAndScubaDiver(ZBoat* boat, ZScubaDiver* diver);
    void collisionBetweenBoatAndStarfish(ZBoat* boat, ZStarfish* starfish);

protected:
    // The stopwatch of the base race, without what a derived race adds.
    timeval stopWatchTime() const;
    long stopWatchSteps() const;

private:
    void applyCollision(ZBoat* boat, ZFloatingObject* object, long extraTime);
    void logRaceEvent(const char* name, const std::map<std::string, std::string>& parameters) const;

    ZBoat* m_boat = nullptr;
    ZAbstractCourse* m_course = nullptr;
    ZLines* m_lines = nullptr;
    ZRaceClock m_clock;
    int64_t m_raceSeed;
    ZRandom m_random;
    ZReplay m_recording;  // commands and checkpoints; the identity and result are filled by replay()
    uint64_t m_lastStateHash = 0;
    std::unique_ptr<const ZReplay> m_followed;
    std::vector<uint64_t>* m_stateTrace = nullptr;
    bool m_paused = false;
    // Steps of m_clock at the start and at the arrival; kNoStep while not taken.
    static constexpr long kNoStep = -1;
    long m_startStep = kNoStep;
    long m_endStep = kNoStep;
    long m_pausedSteps = 0;  // stopwatch steps frozen by pause()
};
