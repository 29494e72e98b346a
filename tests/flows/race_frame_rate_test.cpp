// A race does not depend on the frame rate: the scene runs as many fixed steps as each frame's time
// holds, and every clock of the race counts those steps. The same autopilot race at every frame rate
// from the step's own 25 a second up gives the same result and the same track to the bit, drawn or not,
// and a device too slow to keep up is not charged for the steps it could not run. What the player sees
// moves on every frame all the same: the field is drawn between its last two steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/HeadlessHost.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceClock.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/RaceRunner.h"
#include "scores/ZStringUtils.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZRaceScene.h"

namespace {

struct Sailed {
    int status = 0;
    std::string time;
    long ticks = 0;
    std::vector<eng::Vec2> track;
};

// Every frame walked into a renderer that draws nothing: the field puts its drawn poses on its nodes.
struct NullDrawing {
    eng::Renderer renderer{nullptr};
    void operator()() { eng::SceneManager::instance().drawCurrentScene(renderer); }
};

Sailed sailAt(const std::string& course, long seed, double framesPerSecond, bool drawn = false) {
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
    ZRaceScene* scene = game.scene();
    Autopilot pilot(scene->race(), scene->fieldLayer());
    AutopilotHelm helm(pilot, *scene, AutopilotHelm::Hands::Direct, eng::Vec2(0.f, 0.f));
    NullDrawing draw;
    long stepsSeen = scene->steps();
    game.host().runUntil(
        [&] {
            if (drawn) draw();
            if (scene->steps() != stepsSeen) {
                stepsSeen = scene->steps();
                sailed.track.push_back(scene->race()->boat()->getPosition());
                helm.act();
            }
            return scene->isDialogOpen();
        },
        static_cast<int>(400 * framesPerSecond));
    sailed.status = game.race()->getRaceStatus();
    sailed.time = ZStringUtils::timeAsStringMMSScc(game.race()->raceTime());
    sailed.ticks = game.scene()->steps();
    return sailed;
}

TEST(RaceFrameRate, TheSameRaceAtEveryFrameRateFromTwentyFiveUp) {
    for (const char* course : {"Basic", "Triangle"}) {
        const Sailed reference = sailAt(course, 3, 60.0, true);
        ASSERT_EQ(reference.status, RACE_TERMINATED_WITH_SUCCESS) << course;
        for (double fps : {25.0, 30.0, 60.0, 120.0, 144.0}) {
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

// Where `p` lies on the segment from `a` to `b`: its share of the way, or NAN when it is off the line.
float shareAlong(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 ab = b - a;
    const eng::Vec2 ap = p - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    const float t = (ap.x * ab.x + ap.y * ab.y) / length2;
    const eng::Vec2 off = ap - ab * t;
    return std::hypot(off.x, off.y) < 1e-3f * std::sqrt(length2) + 1e-3f ? t : NAN;
}

TEST(RaceFrameRate, TheBoatIsDrawnBetweenItsLastTwoStepsOnEveryFrame) {
    for (double fps : {30.0, 60.0, 120.0, 144.0}) {
        HeadlessRace game(HeadlessRace::Setup{});
        ASSERT_TRUE(game.ready());
        eng::SceneManager::instance().setAnimationInterval(1.0 / fps);
        ZRaceScene* scene = game.scene();
        ZBoat* boat = scene->race()->boat();
        Autopilot pilot(scene->race(), scene->fieldLayer());
        AutopilotHelm helm(pilot, *scene, AutopilotHelm::Hands::Direct, eng::Vec2(0.f, 0.f));
        NullDrawing draw;
        long stepsSeen = scene->steps();
        eng::Vec2 beforeLastStep = boat->getPosition();
        eng::Vec2 afterLastStep = beforeLastStep;
        eng::Vec2 drawnBefore(NAN, NAN);
        int frames = 0;
        int framesChecked = 0;
        for (; frames < static_cast<int>(8 * fps); ++frames) {
            game.host().runFrame();
            draw();
            if (scene->steps() != stepsSeen) {
                ASSERT_EQ(scene->steps(), stepsSeen + 1) << "one step at most a frame at " << fps;
                stepsSeen = scene->steps();
                beforeLastStep = afterLastStep;
                afterLastStep = boat->getPosition();
                helm.act();
            }
            const eng::Vec2 drawn = scene->fieldLayer()->interpolation().drawnPose(boat->boatNode()).position;
            if (frames > 2 * fps) {  // under way
                const float share = shareAlong(drawn, beforeLastStep, afterLastStep);
                EXPECT_TRUE(share >= 0.f && share <= 1.f)
                    << "frame " << frames << " at " << fps << ": " << share;
                EXPECT_FALSE(drawn == drawnBefore) << "frame " << frames << " at " << fps;
                ++framesChecked;
            }
            drawnBefore = drawn;
        }
        EXPECT_GT(framesChecked, static_cast<int>(5 * fps));
    }
}

}  // namespace
