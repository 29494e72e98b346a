// The player's journey through the whole game in the headless host, driven only by taps, drags,
// typed text, keys and app events: from a fresh start to a saved best time and back home, then a
// restart on the same data folder, and the opening of the next course.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ZAnalytics.h"
#include "common/TemporaryFolder.h"
#include "engine/Config.h"
#include "engine/HeadlessHost.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "flows/support/GameDriver.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZBestScoresSelectionDialog.h"
#include "ui/ZDialogForSelectCourse.h"
#include "ui/ZDialogToRequestUserName.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZHomeDialog.h"
#include "ui/ZHomeScene.h"
#include "ui/ZHowToPlayDialog.h"
#include "ui/ZInitialDialogForRaceAgainstTime.h"
#include "ui/ZNewRaceScene.h"
#include "ui/ZPauseRaceDialog.h"
#include "ui/ZRaceScene.h"

namespace {

// Taps, typed text and app events drive a headless game through its dialogs and scenes, and the
// tests compare what is on screen with what was stored in the settings and the analytics file. A
// GameDriver opened on a data folder is one launch of the game, so a second one on the same
// folder, after the first is gone, is a restart. Settings that steer a test are written after the
// launch and before the tap that reaches the dialog depending on them. Levels are stored from zero
// and shown from one: a stored 0 means Level 1 was passed.
class Journey : public testing::Test {
protected:
    void SetUp() override {
        // The variable is set before a test body can build its GameDriver; the final 1 replaces a
        // value inherited from the shell.
        setenv(eng::Config::environmentName("plugin_dir").c_str(), BRISAVEL_PLUGIN_BUILD_DIR, 1);
    }

    // Reads the whole file at once. A missing file gives an empty string, so the searches for
    // events then fail instead of the reading. The tests call it once the block holding their
    // GameDriver has ended.
    std::string analytics() const {
        std::ifstream file(m_data.path() + "/analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Home → New Race → Basic → the race start dialog.
    static void openBasicRaceStart(GameDriver& game) {
        // A failed ASSERT returns from this helper only, not from the test that called it; the
        // caller carries on and its own checks report what follows.
        ASSERT_TRUE(game.tapButton("New Race"));
        ASSERT_NE(game.top<ZDialogForSelectCourse>(), nullptr);
        ASSERT_TRUE(game.tapPicture("BasicCourseButton.png"));
        ASSERT_NE(game.top<ZInitialDialogForRaceAgainstTime>(), nullptr);
    }

    // From the race start dialog with the tutorial already seen: play, sail, and the end dialog.
    static void playAndSail(GameDriver& game) {
        // The race scene is expected right after this tap, so HowToPlayDialogMustBeShown has to be
        // false in the store beforehand; otherwise the tap opens the tutorial and the next check
        // fails.
        ASSERT_TRUE(game.tapPicture("PlayButton.png"));
        ASSERT_NE(game.scene<ZRaceScene>(), nullptr);
        ASSERT_TRUE(game.sailRace());
        ASSERT_NE(game.top<ZFinalDialogForRaceAgainstTime>(), nullptr);
    }

    // googletest builds a new fixture for each test, so no test sees another's folder, while
    // drivers made one after another inside a test share it.
    TemporaryFolder m_data;
};

// The inner block matters: it ends the first game before the analytics are read and before a
// second driver opens the same folder.
TEST_F(Journey, FromAFreshStartToASavedBestTimeThenARestart) {
    {
        GameDriver game(m_data.path());
        ASSERT_TRUE(game.launched());
        ASSERT_NE(game.scene<ZHomeScene>(), nullptr);
        EXPECT_NE(game.top<ZHomeDialog>(), nullptr);
        EXPECT_TRUE(game.showsText(" Brisavel "));

        ASSERT_TRUE(game.tapButton("New Race"));
        ASSERT_NE(game.scene<ZNewRaceScene>(), nullptr);
        EXPECT_TRUE(game.showsText("Select your course"));
        EXPECT_TRUE(game.pictureEnabled("BasicCourseButton.png"));
        EXPECT_FALSE(game.pictureEnabled("TriangeCourseButton.png"));
        // A tap on a disabled picture has to report false, not merely leave the screen unchanged.
        EXPECT_FALSE(game.tapPicture("TriangeCourseButton.png"));

        ASSERT_TRUE(game.tapPicture("BasicCourseButton.png"));
        ASSERT_NE(game.top<ZInitialDialogForRaceAgainstTime>(), nullptr);
        EXPECT_TRUE(game.showsText("Best results"));
        EXPECT_TRUE(game.showsText("Level 1 - max 160s"));

        // The first play opens the tutorial; the key is written as soon as its first page shows.
        ASSERT_TRUE(game.tapPicture("PlayButton.png"));
        ASSERT_NE(game.top<ZHowToPlayDialog>(), nullptr);
        EXPECT_TRUE(game.showsText("How to play"));
        // The default is true, so only a false really present in the store passes; a key never
        // written would fail here.
        EXPECT_FALSE(eng::SettingsStore::instance().getBoolForKey("HowToPlayDialogMustBeShown", true));
        ASSERT_TRUE(game.tapButton("Next"));
        EXPECT_TRUE(game.showsText("Swipe the helm to change your sailing direction"));
        ASSERT_TRUE(game.tapButton("Next"));
        EXPECT_TRUE(game.showsText("Collect time bonus"));
        // Next stays visible but disabled on the last page. Loops elsewhere that tap Next until it
        // fails rely on this to stop.
        EXPECT_FALSE(game.buttonEnabled("Next"));
        ASSERT_TRUE(game.tapButton("Ready? Go sail!"));

        ASSERT_NE(game.scene<ZRaceScene>(), nullptr);
        EXPECT_TRUE(game.showsText("Level 1 - max 160s"));
        ASSERT_TRUE(game.sailRace());
        ASSERT_NE(game.top<ZFinalDialogForRaceAgainstTime>(), nullptr);
        EXPECT_TRUE(game.showsTextContaining("Congratulations, you have successfully completed Level 1"));
        // The default of -1 tells a missing key from a stored 0, which is the zero-based number of
        // Level 1.
        EXPECT_EQ(eng::SettingsStore::instance().getIntegerForKey("Basic-lastPassedLevel", -1), 0);

        ASSERT_TRUE(game.tapButton("Save your time"));
        ASSERT_NE(game.top<ZDialogToRequestUserName>(), nullptr);
        ASSERT_TRUE(game.tapTextBox());
        // The outer spaces must be gone from both the list and the store, while the inner space,
        // the two-byte letter and the percent sign must come through unchanged.
        game.host().typeText("  Zoë 100%  ");
        ASSERT_TRUE(game.tapButton("Save"));
        ASSERT_NE(game.top<ZBestScoresDialog>(), nullptr);
        EXPECT_TRUE(game.showsText("Best results for Basic course"));
        EXPECT_TRUE(game.showsText("1. Zoë 100%"));
        EXPECT_EQ(eng::SettingsStore::instance().getStringForKey("Basic-userdata-bestScore0-playerName", ""),
                  "Zoë 100%");

        ASSERT_TRUE(game.tapPicture("ExitButton.png"));
        EXPECT_NE(game.scene<ZHomeScene>(), nullptr);
    }
    const std::string events = analytics();
    // The names are searched with their JSON quotes, so a longer name that merely contains one of
    // them does not count.
    for (const char* event : {"\"app launch\"", "\"new race\"", "\"race start\"", "\"race end\"",
                              "\"score registration\"", "\"best scores view\""}) {
        EXPECT_NE(events.find(event), std::string::npos) << event;
    }

    // A restart on the same folder: the result is listed, the tutorial stays away, level 2 is next.
    GameDriver game(m_data.path());
    ASSERT_TRUE(game.launched());
    ASSERT_TRUE(game.tapButton("Best results"));
    ASSERT_NE(game.top<ZBestScoresSelectionDialog>(), nullptr);
    ASSERT_TRUE(game.tapPicture("BasicCourseButton.png"));
    EXPECT_TRUE(game.showsText("1. Zoë 100%"));
    // The first Back leaves the score list for the course selection, the second leaves that for
    // the home dialog.
    ASSERT_TRUE(game.tapPicture("BackButton.png"));
    ASSERT_TRUE(game.tapPicture("BackButton.png"));
    ASSERT_NE(game.top<ZHomeDialog>(), nullptr);

    openBasicRaceStart(game);
    // The first launch stored 0 as the last passed level, so the next one is number 1, shown as
    // Level 2.
    EXPECT_TRUE(game.showsText("Level 2 - max 140s"));
    EXPECT_TRUE(game.showsText("1. Zoë 100%"));
    ASSERT_TRUE(game.tapPicture("PlayButton.png"));
    EXPECT_NE(game.scene<ZRaceScene>(), nullptr);
    EXPECT_EQ(game.top<ZHowToPlayDialog>(), nullptr);
}

// A data folder whose store cannot be a file (here a folder stands in its place): the time saved is
// listed for the run and the list says it could not be saved, where it said nothing and the time was
// gone at the next launch.
TEST_F(Journey, ATimeThatCannotBeStoredIsSaidSoAndListedForTheRun) {
    // The folder has to be there before the driver is built, so that the store meets it at its
    // first opening.
    std::filesystem::create_directories(m_data.path() + "/settings.db");
    GameDriver game(m_data.path());
    ASSERT_TRUE(game.launched());
    openBasicRaceStart(game);
    ASSERT_TRUE(game.tapPicture("PlayButton.png"));
    // Whether the tutorial shows is not what this test is about, so both ways into the race are
    // accepted.
    if (game.top<ZHowToPlayDialog>()) {
        // The tap itself is the loop's condition: it fails on the last page, where Next is
        // disabled, and the sail button is tapped from there.
        while (game.tapButton("Next")) {
        }
        ASSERT_TRUE(game.tapButton("Ready? Go sail!"));
    }
    ASSERT_TRUE(game.sailRace());
    ASSERT_TRUE(game.tapButton("Save your time"));
    ASSERT_TRUE(game.tapTextBox());
    game.host().typeText("Nemo");
    ASSERT_TRUE(game.tapButton("Save"));
    ASSERT_NE(game.top<ZBestScoresDialog>(), nullptr);
    EXPECT_TRUE(game.showsText("1. Nemo"));
    EXPECT_TRUE(game.showsText("Your time could not be saved"));
    if (const char* folder = std::getenv("BRISAVEL_SCREENSHOT_DIR"))
        game.host().writeScreenshot(std::string(folder) + "/time-not-saved.png");
}

TEST_F(Journey, PassingEveryLevelOfBasicOpensTriangleAndSaysSoOnce) {
    eng::SettingsStore::resetInstance();
    {
        GameDriver game(m_data.path());
        ASSERT_TRUE(game.launched());
        eng::SettingsStore::instance().setBoolForKey("HowToPlayDialogMustBeShown", false);
        // A stored 1 means Level 2 was passed, so the start dialog offers Level 3, the last of
        // Basic, and one race is enough to complete the course.
        eng::SettingsStore::instance().setIntegerForKey("Basic-lastPassedLevel", 1);
        openBasicRaceStart(game);
        EXPECT_TRUE(game.showsText("Level 3 - max 120s"));
        playAndSail(game);
        // The leading line break is part of the check: the announcement stands on its own line
        // below the congratulations.
        EXPECT_TRUE(game.showsTextContaining("\nNow you can play with Triangle course"));

        // The end dialog's caption has a small r, unlike the home dialog's New Race, and it leads
        // to the course choice instead of straight into a race.
        ASSERT_TRUE(game.tapButton("New race"));
        ASSERT_NE(game.top<ZDialogForSelectCourse>(), nullptr);
        EXPECT_TRUE(game.pictureEnabled("TriangeCourseButton.png"));
        // Passing the last level again announces nothing.
        ASSERT_TRUE(game.tapPicture("BasicCourseButton.png"));
        playAndSail(game);
        EXPECT_TRUE(game.showsTextContaining("Congratulations, you have successfully completed Level 3"));
        EXPECT_FALSE(game.showsTextContaining("Now you can play with"));
    }
    const std::string events = analytics();
    const size_t first = events.find("\"new course activation\"");
    ASSERT_NE(first, std::string::npos);
    // Searching from one character past the first match finds a second event if there is one. None
    // may exist, although the last level was passed twice.
    EXPECT_EQ(events.find("\"new course activation\"", first + 1), std::string::npos);
}

TEST_F(Journey, GoingToTheBackgroundPausesTheRaceUntilThePlayerResumesIt) {
    GameDriver game(m_data.path());
    ASSERT_TRUE(game.launched());
    eng::SettingsStore::instance().setBoolForKey("HowToPlayDialogMustBeShown", false);
    openBasicRaceStart(game);
    ASSERT_TRUE(game.tapPicture("PlayButton.png"));
    ASSERT_NE(game.scene<ZRaceScene>(), nullptr);
    game.run(2.0);

    // The two events follow each other with no frame between them, so the pause must come from the
    // event itself and still be there after the return.
    game.host().enterBackground();
    game.host().enterForeground();
    game.settle();
    ASSERT_NE(game.top<ZPauseRaceDialog>(), nullptr);
    EXPECT_TRUE(game.showsText("Race paused"));
    // Five more seconds in the foreground show that the race does not resume by itself.
    game.run(5.0);
    EXPECT_NE(game.top<ZPauseRaceDialog>(), nullptr);

    ASSERT_TRUE(game.tapPicture("PlayButton.png"));
    EXPECT_EQ(game.topDialog(), nullptr);
    // The pause button is the other way in.
    ASSERT_TRUE(game.tapPicture("PauseButton.png"));
    EXPECT_NE(game.top<ZPauseRaceDialog>(), nullptr);
    ASSERT_TRUE(game.tapPicture("ExitButton.png"));
    EXPECT_NE(game.scene<ZHomeScene>(), nullptr);
}

TEST_F(Journey, TheBackKeyQuitsFromEveryScreen) {
    struct Step {
        const char* where;
        // A plain function pointer is enough because the lambdas capture nothing, which works as
        // openBasicRaceStart is static and needs no fixture object.
        void (*reach)(GameDriver&);
    };
    const Step steps[] = {
        {"home", [](GameDriver&) {}},
        {"course choice", [](GameDriver& g) { g.tapButton("New Race"); }},
        {"race start dialog", [](GameDriver& g) { openBasicRaceStart(g); }},
        {"race",
         [](GameDriver& g) {
             openBasicRaceStart(g);
             g.tapPicture("PlayButton.png");
         }},
        {"pause dialog",
         [](GameDriver& g) {
             openBasicRaceStart(g);
             g.tapPicture("PlayButton.png");
             g.tapPicture("PauseButton.png");
         }},
    };
    for (const Step& step : steps) {
        // Each step ends its game, so the next one gets a folder and a driver of its own.
        TemporaryFolder data;
        GameDriver game(data.path());
        ASSERT_TRUE(game.launched());
        // Without this the play tap would open the tutorial, and the race and pause steps would
        // never reach their screens.
        eng::SettingsStore::instance().setBoolForKey("HowToPlayDialogMustBeShown", false);
        step.reach(game);
        // Checked before the key as well, so that the end seen afterwards can only come from the
        // key.
        EXPECT_FALSE(eng::SceneManager::instance().hasEnded()) << step.where;
        game.host().backKey();
        game.host().runFrame();
        EXPECT_TRUE(eng::SceneManager::instance().hasEnded()) << step.where;
    }
}

}  // namespace
