// A race does not depend on the frame rate: the scene runs as many fixed steps as each frame's time
// holds, and every clock of the race counts those steps. The same autopilot race at every frame rate
// from the step's own 25 a second up gives the same result and the same track to the bit, and a device
// too slow to keep up is not charged for the steps it could not run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessHost.h"
#include "engine/SceneManager.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceClock.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/RaceRunner.h"
#include "scores/ZStringUtils.h"
#include "ui/ZRaceScene.h"

namespace {

struct Sailed {
    int status = 0;
    std::string time;
    long ticks = 0;
    std::vector<eng::Vec2> track;
};

Sailed sailAt(const std::string& course, long seed, double framesPerSecond) {
    HeadlessRace::Setup setup;
    setup.course = course;
    setup.seed = seed;
    HeadlessRace game(setup);
    Sailed sailed;
    if (!game.ready()) {
        ADD_FAILURE() << course;
        return sailed;
    }
    eng::SceneManager::instance().setAnimationInterval(1.0 / framesPerSecond);
    const int frameCap = static_cast<int>(400 * framesPerSecond);
    RaceRunner::sail(game.host(), game.scene(), true, frameCap, &sailed.track, false);
    sailed.status = game.race()->getRaceStatus();
    sailed.time = ZStringUtils::timeAsStringMMSScc(game.race()->raceTime());
    sailed.ticks = game.scene()->steps();
    return sailed;
}

TEST(RaceFrameRate, TheSameRaceAtEveryFrameRateFromTwentyFiveUp) {
    for (const char* course : {"Basic", "Triangle"}) {
        const Sailed reference = sailAt(course, 3, 60.0);
        ASSERT_EQ(reference.status, RACE_TERMINATED_WITH_SUCCESS) << course;
        for (double fps : {25.0, 30.0, 120.0, 144.0}) {
            const Sailed other = sailAt(course, 3, fps);
            EXPECT_EQ(other.status, reference.status) << course << " at " << fps;
            EXPECT_EQ(other.time, reference.time) << course << " at " << fps;
            EXPECT_EQ(other.ticks, reference.ticks) << course << " at " << fps;
            EXPECT_TRUE(other.track == reference.track) << course << " at " << fps;
        }
    }
}

TEST(RaceFrameRate, AFrameTooLongRunsAtMostFiveStepsAndTheStopwatchCountsOnlyThose) {
    HeadlessRace game(HeadlessRace::Setup{});
    ASSERT_TRUE(game.ready());
    eng::SceneManager::instance().setAnimationInterval(0.25);  // 4 frames a second: 6.25 steps due
    game.race()->startStopWatch();
    const long before = game.scene()->steps();
    game.host().runFrames(4);
    EXPECT_EQ(game.scene()->steps() - before, 4 * ZRaceScene::kMaxStepsPerCall);
    const timeval time = game.race()->raceTime();
    EXPECT_EQ(time.tv_sec, 0);
    EXPECT_EQ(time.tv_usec, 4 * ZRaceScene::kMaxStepsPerCall * ZRaceClock::microsecondsPerStep());
}

}  // namespace
