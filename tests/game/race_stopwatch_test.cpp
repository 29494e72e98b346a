/*
 * Drives a race against time by hand, with no field, to show how its stopwatch, hits, limit and
 * result depend on each other. Race time is the steps taken while the stopwatch runs plus the
 * boat's extra time, which a diver raises by 5 s and a starfish lowers by 3 s. getRaceStatus
 * weighs that time against the level's limit, and the tests poll it before they read score().
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "game/race_fixtures.h"
#include "race/ZBasicCourse.h"
#include "race/ZFloatingObject.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZScubaDiver.h"
#include "race/ZScubaDiverPictures.h"
#include "race/ZStarfish.h"
#include "scores/ZScore.h"
#include "simulation/ZBoat.h"

namespace {

// A race on a course that is not laid out: its buoy path is empty, so the arrival ends it at once.
class Stopwatch : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        m_race = std::make_unique<ZRaceAgainstTime>(new ZBasicCourse());
    }
    // The race goes before the base class tears down, the reverse of SetUp, so it lives wholly
    // inside what the base prepares.
    void TearDown() override {
        m_race.reset();
        FreshStoreTest::TearDown();
    }

    // Also right below zero, where only the seconds carry the sign: {-3, 520000} gives -2.48.
    static double seconds(timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }
    double raceSeconds() { return seconds(m_race->raceTime()); }

    // Each hit needs a new diver, since one object counts only once. The pictures are declared
    // first so that they outlive the diver that refers to them.
    void hitDivers(int count) {
        for (int i = 0; i < count; ++i) {
            ZScubaDiverPictures pictures;
            ZScubaDiver diver(pictures);
            m_race->collisionBetweenBoatAndScubaDiver(m_race->boat(), &diver);
        }
    }
    void hitStarfish(int count) {
        for (int i = 0; i < count; ++i) {
            ZStarfish starfish;
            m_race->collisionBetweenBoatAndStarfish(m_race->boat(), &starfish);
        }
    }

    std::unique_ptr<ZRaceAgainstTime> m_race;
};

TEST_F(Stopwatch, BeforeTheStartNothingRuns) {
    EXPECT_FALSE(m_race->isStopWatchStarted());
    EXPECT_EQ(raceSeconds(), 0.0);
    EXPECT_EQ(m_race->getRaceStatus(), RACE_NOT_YET_STARTED);
    EXPECT_EQ(m_race->getRaceStatusAsString(), "not yet started");
    runRaceSteps(*m_race, 30.0);
    EXPECT_EQ(raceSeconds(), 0.0);
    EXPECT_EQ(m_race->score(), nullptr);
}

// Steps taken before the start leave no trace in the time. 12.5 s is 312.5 steps, which rounds up
// to 313 and so reads 12.52 s.
TEST_F(Stopwatch, RunsWithTheRaceStepsFromTheStart) {
    runRaceSteps(*m_race, 4.0);
    m_race->startStopWatch();
    EXPECT_TRUE(m_race->isStopWatchStarted());
    runRaceSteps(*m_race, 12.5);
    // 313 steps of 0.04 s, counted in whole microseconds.
    EXPECT_EQ(m_race->raceTime().tv_sec, 12);
    EXPECT_EQ(m_race->raceTime().tv_usec, 520000);
    EXPECT_EQ(m_race->getRaceStatus(), RACE_IN_EXECUTION);
}

// One run against the limit: the seconds stepped after the start, the hits made before those
// steps, and the status expected at the end.
struct LimitCase {
    double stopwatch;
    int divers;
    int starfish;
    int status;
};

// Readable test names and failure messages.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.stopwatch << "s, " << c.divers << " divers, " << c.starfish << " starfish";
}

class TimeLimit : public Stopwatch, public testing::WithParamInterface<LimitCase> {};

// The first level of "Basic" allows 160 s: only whole seconds above the limit time out.
TEST_P(TimeLimit, ComparesTheWholeSecondsOfTheRaceTimeWithTheLimit) {
    const LimitCase& c = GetParam();
    m_race->startStopWatch();
    // Hits must follow startStopWatch, as one made before it adds no time.
    hitDivers(c.divers);
    hitStarfish(c.starfish);
    runRaceSteps(*m_race, c.stopwatch);
    EXPECT_EQ(m_race->getRaceStatus(), c.status);
    // No case here calls endRace, so a timeout is the only way a score can appear.
    if (c.status == RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT) {
        ASSERT_NE(m_race->score(), nullptr);
        EXPECT_EQ(m_race->score()->raceTime().tv_sec, m_race->raceTime().tv_sec);
    } else {
        EXPECT_EQ(m_race->score(), nullptr);
    }
}

// The hits shift the moment of the timeout: 150.96 + 10 and 163.96 - 3 both make 160.96, whose
// whole seconds are still 160, while one step more makes 161. With one diver, 156 + 5 is already
// 161. The early starfish cases end at -1.48, -1 and 0 s.
INSTANTIATE_TEST_SUITE_P(
    Basic, TimeLimit,
    testing::Values(LimitCase{160.96, 0, 0, RACE_IN_EXECUTION},
                    LimitCase{161.00, 0, 0, RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT},
                    LimitCase{150.96, 2, 0, RACE_IN_EXECUTION},
                    LimitCase{151.00, 2, 0, RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT},
                    LimitCase{163.96, 0, 1, RACE_IN_EXECUTION},
                    LimitCase{164.00, 0, 1, RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT},
                    LimitCase{156.00, 1, 0, RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT},
                    // A starfish in the first seconds makes the race time negative, or zero, for a while.
                    LimitCase{1.5, 0, 1, RACE_IN_EXECUTION}, LimitCase{2.0, 0, 1, RACE_IN_EXECUTION},
                    LimitCase{3.0, 0, 1, RACE_IN_EXECUTION}));

// 0.52 - 3 is -2.48 s, held as -3 s plus 520000 microseconds: the microseconds stay positive and
// the seconds round down.
TEST_F(Stopwatch, NegativeRaceTimeAfterAnEarlyStarfish) {
    m_race->startStopWatch();
    hitStarfish(1);
    runRaceSteps(*m_race, 0.52);
    EXPECT_EQ(m_race->raceTime().tv_sec, -3);
    EXPECT_EQ(m_race->raceTime().tv_usec, 520000);
    EXPECT_EQ(m_race->boat()->getExtraTime(), -3);
}

TEST_F(Stopwatch, ArrivalWithinTheLimitIsASuccessAndFreezesTheTime) {
    m_race->startStopWatch();
    hitDivers(1);
    runRaceSteps(*m_race, 100.24);
    ASSERT_TRUE(m_race->endRace(m_race->boat()));
    EXPECT_TRUE(m_race->raceTerminated());
    runRaceSteps(*m_race, 50.0);
    // 100.24 s sailed plus 5 s for the diver; the 50 s stepped after the arrival add nothing.
    EXPECT_NEAR(raceSeconds(), 105.24, 1e-6);
    EXPECT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    ASSERT_NE(m_race->score(), nullptr);
    EXPECT_NEAR(seconds(m_race->score()->raceTime()), 105.24, 1e-6);
    EXPECT_EQ(m_race->score()->playerName(), "");
}

TEST_F(Stopwatch, TheNamedResultSurvivesLaterPollsUntilTheTimeChanges) {
    m_race->startStopWatch();
    runRaceSteps(*m_race, 90.0);
    ASSERT_TRUE(m_race->endRace(m_race->boat()));
    ASSERT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    // Kept to compare addresses: while the time is unchanged, polling must return this same
    // object, or the name entered on it would be lost.
    ZScore* named = m_race->score();
    ASSERT_NE(named, nullptr);
    named->setPlayerName("Ana");

    runRaceSteps(*m_race, 1.0);
    EXPECT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(m_race->score(), named);
    EXPECT_EQ(m_race->score()->playerName(), "Ana");

    // A hit after the arrival still counts: the result is a new one.
    hitDivers(1);
    // 90 + 5 is 95 s, still within the limit, so the status stays a success while the score is
    // replaced by one without a name. The old pointer is not used from here on.
    EXPECT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    ASSERT_NE(m_race->score(), nullptr);
    EXPECT_NEAR(seconds(m_race->score()->raceTime()), 95.0, 1e-6);
    EXPECT_EQ(m_race->score()->playerName(), "");
}

// endRace accepts the boat whatever the time; it is the status that tells a late arrival, 170 s
// against 160, from a success.
TEST_F(Stopwatch, ArrivalOverTheLimitIsStillATimeout) {
    m_race->startStopWatch();
    runRaceSteps(*m_race, 170.0);
    ASSERT_TRUE(m_race->endRace(m_race->boat()));
    EXPECT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT);
}

TEST_F(Stopwatch, PausedTimeNeverCounts) {
    m_race->startStopWatch();
    runRaceSteps(*m_race, 12.52);
    ASSERT_TRUE(m_race->pause());
    EXPECT_FALSE(m_race->isStopWatchStarted());
    runRaceSteps(*m_race, 600.0);  // a scene withholds the steps while paused; a step still counts nothing
    EXPECT_NEAR(raceSeconds(), 12.52, 1e-6);
    EXPECT_EQ(m_race->getRaceStatus(), RACE_IN_EXECUTION);
    // A second pause is refused while the first still holds.
    EXPECT_FALSE(m_race->pause());
    m_race->resume();
    EXPECT_TRUE(m_race->isStopWatchStarted());
    EXPECT_NEAR(raceSeconds(), 12.52, 1e-6);
    // 1.76 s is 44 steps, added to the 12.52 s reached before the pause.
    runRaceSteps(*m_race, 1.76);
    EXPECT_NEAR(raceSeconds(), 14.28, 1e-6);
}

TEST_F(Stopwatch, PauseBeforeTheStartKeepsTheStopwatchStopped) {
    ASSERT_TRUE(m_race->pause());
    EXPECT_EQ(raceSeconds(), 0.0);
    runRaceSteps(*m_race, 5.0);
    // Resuming restores the state the pause found, so a stopwatch that was never started stays
    // stopped.
    m_race->resume();
    EXPECT_FALSE(m_race->isStopWatchStarted());
    EXPECT_EQ(raceSeconds(), 0.0);
    EXPECT_EQ(m_race->getRaceStatus(), RACE_NOT_YET_STARTED);
}

TEST_F(Stopwatch, PauseAfterTheFinishIsRefusedAndResumeWithoutPauseDoesNothing) {
    m_race->startStopWatch();
    runRaceSteps(*m_race, 20.0);
    // Without a pause to undo, this must neither stop the running time nor set it back.
    m_race->resume();
    EXPECT_NEAR(raceSeconds(), 20.0, 1e-6);
    ASSERT_TRUE(m_race->endRace(m_race->boat()));
    EXPECT_FALSE(m_race->pause());
    runRaceSteps(*m_race, 5.0);
    EXPECT_NEAR(raceSeconds(), 20.0, 1e-6);
}

TEST_F(Stopwatch, HitsBeforeTheStartOrWhilePausedMarkTheObjectButAddNoTime) {
    ZScubaDiverPictures pictures;
    ZScubaDiver early(pictures);
    // The object is marked as hit although its extra time stays 0, so collided() alone does not
    // tell that a hit cost time.
    m_race->collisionBetweenBoatAndScubaDiver(m_race->boat(), &early);
    EXPECT_TRUE(early.collided());
    EXPECT_EQ(early.extraTime(), 0);

    m_race->startStopWatch();
    runRaceSteps(*m_race, 10.0);
    m_race->pause();
    ZStarfish paused;
    m_race->collisionBetweenBoatAndStarfish(m_race->boat(), &paused);
    EXPECT_TRUE(paused.collided());
    EXPECT_EQ(paused.extraTime(), 0);
    EXPECT_EQ(m_race->boat()->getExtraTime(), 0);
}

TEST_F(Stopwatch, HitsCountOncePerObjectAndStillCountAfterTheArrival) {
    m_race->startStopWatch();
    ZScubaDiverPictures pictures;
    ZScubaDiver diver(pictures);
    m_race->collisionBetweenBoatAndScubaDiver(m_race->boat(), &diver);
    // The second contact with the same diver changes nothing: the total stays 5, not 10.
    m_race->collisionBetweenBoatAndScubaDiver(m_race->boat(), &diver);
    EXPECT_EQ(diver.extraTime(), 5);
    EXPECT_EQ(m_race->boat()->getExtraTime(), 5);

    runRaceSteps(*m_race, 30.0);
    ASSERT_TRUE(m_race->endRace(m_race->boat()));
    hitStarfish(1);
    EXPECT_EQ(m_race->boat()->getExtraTime(), 2);
    // 30 s sailed, plus 5 for the diver, minus 3 for the starfish hit after the arrival.
    EXPECT_NEAR(raceSeconds(), 32.0, 1e-6);
}

TEST_F(Stopwatch, FloatingObjectsAreHandedOutOnlyWhileTheStopwatchRuns) {
    // One event every two seconds on this level: the whole queue of 20 (13 appearances) is applied.
    for (long step = 0; step < ZRaceClock::stepsIn(40.f); ++step) {
        // The events still move on before the start; only the handing out is held back.
        m_race->step();
        EXPECT_EQ(m_race->floatingObjectToAdd(), nullptr);
    }
    m_race->startStopWatch();
    // The caller owns what it is handed, hence the unique_ptr. A second request without a step in
    // between gives null, however many appearances have gone by.
    std::unique_ptr<ZFloatingObject> object(m_race->floatingObjectToAdd());
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(m_race->floatingObjectToAdd(), nullptr);
    m_race->pause();
    runRaceSteps(*m_race, 2.0);
    EXPECT_EQ(m_race->floatingObjectToAdd(), nullptr);
}

TEST_F(Stopwatch, WindStartsBlowingDownTheMap) {
    EXPECT_FLOAT_EQ(m_race->wind().x, 0.f);
    // The y axis points up the map, so a negative y blows down it.
    EXPECT_FLOAT_EQ(m_race->wind().y, -6.f);
}

}  // namespace
