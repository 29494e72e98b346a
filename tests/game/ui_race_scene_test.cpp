// The race scene's tick, its end and its pauses: fixed race steps that never run under a dialog, the
// three seconds after a successful arrival, the end dialog at once on a timeout, pauses refused after
// the arrival, the game going to the background in the middle of it all, and a pause that costs no
// race time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "common/TemporaryFolder.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/race_steps.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBasicCourse.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/Autopilot.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZHomeScene.h"
#include "ui/ZPauseRaceDialog.h"
#include "ui/ZRaceScene.h"

namespace {

double seconds(timeval t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

class RaceSceneTest : public testing::Test {
protected:
    void SetUp() override {
        m_game = std::make_unique<HeadlessRace>(HeadlessRace::Setup{});
        ASSERT_TRUE(m_game->ready());
    }

    ZRaceScene* scene() const { return m_game->scene(); }
    ZRaceAgainstTime* race() const { return m_game->race(); }
    eng::HeadlessHost& host() const { return m_game->host(); }
    bool musicPlays() const { return eng::AudioEngine::instance().isBackgroundMusicPlaying(); }

    // Race steps of `dt` called by the test, the virtual clock moving with them.
    void step(float dt = ZConfig::updateFrequency()) {
        eng::Clock::advance(dt);
        scene()->update(dt);
    }
    // Steps helmed by the autopilot until the boat has crossed the arrival line.
    void sailToTheArrival() {
        m_game->takeOverTicks();
        Autopilot autopilot(race(), m_game->field());
        for (int i = 0; i < 400 * 25 && race()->getRaceStatus() != RACE_TERMINATED_WITH_SUCCESS; ++i) {
            m_game->field()->setBoatRotation(autopilot.steer());
            step();
        }
        ASSERT_EQ(race()->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    }

    std::unique_ptr<HeadlessRace> m_game;
};

TEST_F(RaceSceneTest, OnTheStageTheRaceRunsWithItsMusicAndLeavingTheStageEndsBoth) {
    EXPECT_EQ(ZRaceScene::getCurrentRaceScene(), scene());
    EXPECT_EQ(race()->getRaceStatus(), RACE_NOT_YET_STARTED);
    EXPECT_TRUE(musicPlays());
    ZAbstractSceneLayer::showHomeScene();
    host().runFrame();
    EXPECT_EQ(ZRaceScene::getCurrentRaceScene(), nullptr);
    EXPECT_FALSE(musicPlays());
}

TEST_F(RaceSceneTest, NoRaceStepRunsWhileADialogIsStackedNorWhileThePauseDialogSlidesOut) {
    host().runFor(1.0);
    scene()->pauseRace();
    ASSERT_NE(dynamic_cast<ZPauseRaceDialog*>(scene()->topDialog()), nullptr);
    const long paused = scene()->steps();
    host().runFor(3.0);
    EXPECT_EQ(scene()->steps(), paused);

    scene()->resumeRace();
    host().runFor(ZAbstractSceneLayer::kSlideDuration - 0.05);
    EXPECT_EQ(scene()->steps(), paused);
    EXPECT_TRUE(scene()->isDialogOpen());
    host().runFor(1.0);
    EXPECT_FALSE(scene()->isDialogOpen());
    EXPECT_GT(scene()->steps(), paused + 20);
}

TEST_F(RaceSceneTest, TheEndDialogOpensSeventyFiveStepsAfterTheArrival) {
    sailToTheArrival();
    // The arrival step is the first of the 75 (3 s of 0.04 s steps), counted as steps: 0.04f summed 75
    // times in a float falls short of 3 and would wait for a 76th.
    const eng::Vec2 atArrival = race()->boat()->getPosition();
    int steps = 0;
    while (!scene()->isDialogOpen() && steps < 100) {
        step();
        ++steps;
    }
    EXPECT_EQ(steps, 75);
    EXPECT_NE(dynamic_cast<ZFinalDialogForRaceAgainstTime*>(scene()->topDialog()), nullptr);
    EXPECT_NE(race()->boat()->getPosition(), atArrival);  // the boat sailed on meanwhile
    EXPECT_TRUE(musicPlays());                            // an arrived race refuses to pause
}

TEST_F(RaceSceneTest, APauseAfterTheArrivalIsRefusedWithoutADialog) {
    sailToTheArrival();
    scene()->pauseRace();
    EXPECT_FALSE(scene()->isDialogOpen());
    EXPECT_TRUE(musicPlays());
}

TEST_F(RaceSceneTest, ATimeoutOpensTheEndDialogInTheFirstStepThatSeesIt) {
    m_game->takeOverTicks();
    race()->startStopWatch();
    // Over the limit is a whole second more than 160: the step that reaches 161.00 s.
    runRaceSteps(*race(), 160.92);
    step();
    EXPECT_FALSE(scene()->isDialogOpen());
    step();
    EXPECT_EQ(race()->getRaceStatus(), RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT);
    EXPECT_NE(dynamic_cast<ZFinalDialogForRaceAgainstTime*>(scene()->topDialog()), nullptr);
    EXPECT_FALSE(musicPlays());
}

TEST_F(RaceSceneTest, GoingToTheBackgroundPausesTheRaceOnceAndComingBackLeavesItPaused) {
    host().runFor(1.0);
    host().enterBackground();
    ZAbstractDialog* pauseDialog = scene()->topDialog();
    ASSERT_NE(dynamic_cast<ZPauseRaceDialog*>(pauseDialog), nullptr);
    host().enterForeground();
    EXPECT_TRUE(musicPlays());  // the music comes back; the race does not
    const long paused = scene()->steps();
    host().runFor(2.0);
    EXPECT_EQ(scene()->steps(), paused);

    // Again while the pause dialog is up: nothing changes.
    host().enterBackground();
    host().enterForeground();
    EXPECT_EQ(scene()->topDialog(), pauseDialog);
    EXPECT_EQ(scene()->parentDialog(), nullptr);
}

TEST_F(RaceSceneTest, GoingToTheBackgroundWhileThePauseDialogSlidesOutBringsItBack) {
    race()->startStopWatch();
    host().runFor(2.0);
    scene()->pauseRace();
    const double pausedAt = seconds(race()->raceTime());
    scene()->resumeRace();
    host().runFor(0.3);
    host().enterBackground();
    host().enterForeground();
    host().runFor(2.0);
    EXPECT_NE(dynamic_cast<ZPauseRaceDialog*>(scene()->topDialog()), nullptr);
    EXPECT_DOUBLE_EQ(seconds(race()->raceTime()), pausedAt);
}

TEST_F(RaceSceneTest, APauseCostsNoRaceTime) {
    race()->startStopWatch();
    const long startSteps = scene()->steps();
    host().runFor(10.0);
    scene()->pauseRace();
    const long stepsBeforePause = scene()->steps() - startSteps;
    host().runFor(5.0);
    scene()->resumeRace();
    host().runFor(10.0);
    ASSERT_FALSE(scene()->isDialogOpen());
    const long stepsSailed = scene()->steps() - startSteps;
    EXPECT_GT(stepsSailed, stepsBeforePause + 200);
    // The stopwatch counts the time sailed, one fixed step each, within a step (and the seconds that
    // floating objects gave or took).
    const double sailed = seconds(race()->raceTime()) - race()->boat()->getExtraTime();
    EXPECT_NEAR(sailed, stepsSailed * ZConfig::updateFrequency(), 0.05);
}

// An asset folder with everything but the Basic course's map.
class FolderWithoutTheBasicMap {
public:
    FolderWithoutTheBasicMap() {
        namespace fs = std::filesystem;
        const fs::path assets = BRISAVEL_DEFAULT_ASSET_DIR;
        m_path = m_folder.path();
        fs::create_directories(m_path / "TileMaps");
        for (const fs::directory_entry& entry : fs::directory_iterator(assets)) {
            if (entry.path().filename() != "TileMaps")
                fs::create_symlink(entry.path(), m_path / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(assets / "TileMaps")) {
            if (entry.path().filename() != "sailingField_basic.tmx")
                fs::create_symlink(entry.path(), m_path / "TileMaps" / entry.path().filename());
        }
    }
    ~FolderWithoutTheBasicMap() { std::filesystem::remove_all(m_path); }
    std::string path() const { return m_path.string(); }

private:
    TemporaryFolder m_folder;
    std::filesystem::path m_path;
};

TEST(RaceSceneWithoutItsMap, IsNotShownAndThePlayerStaysWhereTheyWere) {
    FolderWithoutTheBasicMap assets;
    ZApplication app;
    eng::HeadlessHost::Options options;
    options.assetDirectory = assets.path();
    options.drawEveryFrame = false;
    eng::HeadlessHost host(options);
    ASSERT_TRUE(host.launch(app));
    host.runFrame();
    eng::Node* home = eng::SceneManager::instance().getRunningScene();

    std::vector<std::string> lines;
    eng::setLogSink([&lines](const eng::LogLine& line) { lines.push_back(line.text); });
    EXPECT_FALSE(ZAbstractSceneLayer::setNewScene(new ZRaceScene(new ZRaceAgainstTime(new ZBasicCourse()))));
    eng::setLogSink(nullptr);
    host.runFrames(2);
    EXPECT_EQ(eng::SceneManager::instance().getRunningScene(), home);
    EXPECT_EQ(ZRaceScene::getCurrentRaceScene(), nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Race scene: the course \"Basic\" cannot be laid out from "
                        "\"TileMaps/sailingField_basic.tmx\"; the race is not started"),
              lines.end());
}

}  // namespace
