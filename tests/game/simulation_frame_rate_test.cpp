// The boat sails the same on a slow and a fast screen: the race scene steps the field in fixed
// 0.04 s steps whatever the frame rate, so a full-helm turn measures the same at 30, 60 and 120
// frames per second, and it turns about as fast as intended.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "engine/HeadlessHost.h"
#include "engine/SceneManager.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZBoat.h"
#include "ui/ZRaceScene.h"

namespace {

// Degrees per second of heading change under a full helm held by a finger, measured over two seconds
// of race steps after one second of turning, with the game running at `framesPerSecond`.
double fullHelmTurnRate(int framesPerSecond) {
    HeadlessRace game(HeadlessRace::Setup{});
    EXPECT_TRUE(game.ready());
    if (!game.ready()) return 0.;
    eng::SceneManager::instance().setAnimationInterval(1.0 / framesPerSecond);
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 finger(window.width / 2.f, window.height / 3.f);
    game.host().touchBegan(1, finger);
    game.host().touchMoved(1, eng::Vec2(finger.x + 200.f, finger.y));
    game.host().runFor(1.0);
    const float startAngle = game.race()->boat()->GetBody()->GetAngle();
    const long startSteps = game.scene()->steps();
    game.host().runFor(2.0);
    const double turned = std::fabs(game.race()->boat()->GetBody()->GetAngle() - startAngle);
    const double seconds =
        static_cast<double>(game.scene()->steps() - startSteps) * ZConfig::updateFrequency();
    game.host().touchEnded(1, finger);
    return turned * ZAngles::kRadiansToDegrees / seconds;
}

TEST(FrameRate, AFullHelmTurnsTheBoatAlikeAtThirtySixtyAndOneHundredTwentyFramesASecond) {
    const double at60 = fullHelmTurnRate(60);
    EXPECT_GT(at60, 80.);
    EXPECT_LT(at60, 105.);
    for (int framesPerSecond : {30, 120}) {
        EXPECT_NEAR(fullHelmTurnRate(framesPerSecond), at60, at60 * 0.02) << framesPerSecond << " frames/s";
    }
}

TEST(FrameRate, TheRaceStepsTwentyFiveTimesASecondOfScreenTime) {
    for (int framesPerSecond : {30, 60, 120}) {
        HeadlessRace game(HeadlessRace::Setup{});
        ASSERT_TRUE(game.ready());
        eng::SceneManager::instance().setAnimationInterval(1.0 / framesPerSecond);
        const long before = game.scene()->steps();
        game.host().runFor(4.0);
        EXPECT_NEAR(static_cast<double>(game.scene()->steps() - before), 100., 1.) << framesPerSecond;
    }
}

}  // namespace
