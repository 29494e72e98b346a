// The game online against the real leaderboard server on 127.0.0.1 (its own process, re-sailing runs
// with the game's program): a best time saved while the server is down is said as not sent, kept
// through a restart, sent when the server is back, and listed beside another device's record in the
// best results. Screenshots of the lists when BRISAVEL_SCREENSHOT_DIR names a folder.
#ifdef BRISAVEL_ONLINE_CLIENT
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ZHttpOnlineTransport.h"
#include "app/ZOnline.h"
#include "common/TemporaryFolder.h"
#include "engine/Config.h"
#include "engine/HeadlessHost.h"
#include "flows/support/GameDriver.h"
#include "flows/support/LocalServer.h"
#include "hud/ZGhostLayer.h"
#include "race/ZRaceAgainstTime.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZDialogToRequestUserName.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZOnlineBoardColumn.h"
#include "ui/ZOnlineRecordDialog.h"
#include "ui/ZRaceScene.h"

// A real server process and a headless game exchange runs over HTTP, with the game program itself
// playing the other device. The fixture starts the server before each test, and a test may stop
// and restart it under a player whose data folder stays the same. Since answers arrive in real
// time, each wait for one goes through runUntil, which keeps frames running until the screen or
// the online state shows it. Levels passed in code count from zero, those on buttons from one.
// This declaration gives the spawned program the test's own environment.
extern char** environ;

namespace {

// Network answers come in real time, while the headless game runs on its virtual clock.
constexpr auto kLongestWait = std::chrono::seconds(90);

void screenshot(GameDriver& game, const std::string& name) {
    if (const char* folder = std::getenv("BRISAVEL_SCREENSHOT_DIR")) {
        game.host().writeScreenshot(std::string(folder) + "/" + name + ".png");
    }
}

// Runs frames until `done`, for at most a minute and a half of real time.
bool runUntil(GameDriver& game, const std::function<bool()>& done) {
    // The steady clock cannot be moved by a change of the system time. The condition is tested
    // before the deadline, so one that already holds returns true without running a frame.
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        game.host().runFrame();
        // The pause gives the network real time to answer instead of spinning through frames. At 2
        // ms or more a turn, 90 seconds hold at most 45000 frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The pointer is borrowed from the session, which keeps ownership, so it must not be used after
// the game is gone. It is null when no scene layer is up.
ZOnline* onlineOf(GameDriver& game) {
    return game.sceneLayer() ? game.sceneLayer()->session().online.get() : nullptr;
}

// Another device's record on `level`: the game's program sails a race headless and sends it.
int sendAnotherDevicesRun(const std::string& url, const std::string& folder, int level) {
    std::vector<std::string> args = {BRISAVEL_GAME_PROGRAM,
                                     "--headless",
                                     "--race",
                                     "Basic",
                                     "--level",
                                     std::to_string(level),
                                     "--autopilot",
                                     "--seed",
                                     "9",
                                     "--server",
                                     url,
                                     "--name",
                                     "Ann",
                                     "--data-dir",
                                     folder};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not grow or change from here until the
    // spawn. The null pointer added after the loop marks the end of the list.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number directly and does not search PATH, so the first
    // argument has to be a usable path. Passing environ hands on the plugin folder set in SetUp.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a normal exit yields the program's own code; one killed by a signal gives -1, so
    // callers can simply compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OnlineJourney : public testing::Test {
protected:
    void SetUp() override {
        setenv(eng::Config::environmentName("plugin_dir").c_str(), BRISAVEL_PLUGIN_BUILD_DIR, 1);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(m_server.start()) << m_server.error();
    }

    std::unique_ptr<GameDriver> launch(int width = 1280, int height = 800) {
        // The address is asked from the server at each launch, so a game started after a server
        // restart uses the current one.
        auto game = std::make_unique<GameDriver>(m_data.path(), width, height, 7,
                                                 std::make_shared<ZHttpOnlineTransport>(m_server.url()));
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
        // void.
        EXPECT_TRUE(game->launched());
        return game;
    }

    // Home → New Race → Basic → play (through the tutorial the first time) → sail → save the time
    // under `name`.
    static void raceAndSaveTime(GameDriver& game, const std::string& name) {
        ASSERT_TRUE(game.tapButton("New Race"));
        ASSERT_TRUE(game.tapPicture("BasicCourseButton.png"));
        ASSERT_TRUE(game.tapPicture("PlayButton.png"));
        while (game.tapButton("Next")) {
        }
        // The result is ignored on purpose: once the tutorial has been seen there is no such
        // button. The scene check that follows catches a race that did not start.
        game.tapButton("Ready? Go sail!");
        ASSERT_NE(game.scene<ZRaceScene>(), nullptr);
        ASSERT_TRUE(game.sailRace());
        ASSERT_TRUE(game.tapButton("Save your time"));
        ASSERT_TRUE(game.tapTextBox());
        game.host().typeText(name);
        ASSERT_TRUE(game.tapButton("Save"));
        ASSERT_NE(game.top<ZBestScoresDialog>(), nullptr);
    }

    TemporaryFolder m_folder{"brisavel-online"};
    TemporaryFolder m_data;
    // Declared after m_folder because it is built from that folder's path; members are destroyed
    // in reverse order, so the server also goes before the folder it works in.
    LocalServer m_server{BRISAVEL_SERVER_PROGRAM, BRISAVEL_GAME_PROGRAM, m_folder.path()};
};

TEST_F(OnlineJourney, ATimeSavedOfflineIsSentOnceTheServerIsBackAndListedBesideAnother) {
    TemporaryFolder otherDevice;
    // Both runs are sent while the server is still up: level 0 gives Level 1's board a rival for
    // Zoë, and level 1 supplies the ghost raced against later.
    ASSERT_EQ(sendAnotherDevicesRun(m_server.url(), otherDevice.path(), 0), 0);
    ASSERT_EQ(sendAnotherDevicesRun(m_server.url(), otherDevice.path(), 1), 0);
    m_server.stop();
    {
        auto game = launch();
        raceAndSaveTime(*game, "Zoë");
        EXPECT_TRUE(game->showsText("1. Zoë"));
        ASSERT_TRUE(runUntil(*game, [&] {
            return game->showsText("Online: no connection to the server; your time will be sent later");
        }));
        ZOnlineBoardColumn* column = game->top<ZBestScoresDialog>()->onlineColumn();
        ASSERT_NE(column, nullptr);
        ASSERT_TRUE(runUntil(
            *game, [&] { return game->showsText("Online board: the server could not be reached"); }));
        // The column opens on the level just sailed, number 0, although passing it has already
        // made Level 2 the next one.
        EXPECT_EQ(column->level(), 0) << "the level just raced";
        EXPECT_EQ(onlineOf(*game)->pendingRuns(), 1u);
        screenshot(*game, "online-offline-1280x800");
        ASSERT_TRUE(game->tapPicture("ExitButton.png"));
    }  // the player quits with the run unsent

    // The server restarts on the same folder, and Ann's records must still be there: the board is
    // later expected to hold two.
    ASSERT_TRUE(m_server.start()) << m_server.error();
    auto game = launch();
    ZOnline* online = onlineOf(*game);
    ASSERT_NE(online, nullptr);
    ASSERT_TRUE(runUntil(*game, [&] { return online->pendingRuns() == 0; })) << online->submissionLine();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix; the rank behind it depends on the sailed times.
    EXPECT_EQ(online->submissionLine().rfind("Online: your time is on the board, rank ", 0), 0u)
        << online->submissionLine();

    ASSERT_TRUE(game->tapButton("Best results"));
    ASSERT_TRUE(game->tapPicture("BasicCourseButton.png"));
    ZOnlineBoardColumn* column = game->top<ZBestScoresDialog>()->onlineColumn();
    ASSERT_NE(column, nullptr);
    // Both conditions are needed: a board has to be present, and the loading text has to have left
    // the screen.
    ASSERT_TRUE(runUntil(*game, [&] {
        return column->board() != nullptr && !game->showsText(ZOnlineBoardColumn::kLoadingText);
    }));
    // A copy: laid out again for another window, the dialog makes its column anew.
    const ZOnlineBoard board = *column->board();
    ASSERT_EQ(board.records.size(), 2u);
    ASSERT_TRUE(board.yours);
    std::vector<std::string> names;
    for (const ZOnlineRecord& record : board.records) names.push_back(record.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "Ann"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Zoë"), names.end());
    // Ranks count from one and the records from zero, so rank 2 is records[1].
    EXPECT_EQ(board.records[size_t(board.yours->rank - 1)].name, "Zoë");
    EXPECT_TRUE(game->showsText(std::to_string(board.yours->rank) + ". Zoë"));
    EXPECT_TRUE(game->showsText("1. Zoë")) << "the device's own list keeps its texts";
    screenshot(*game, "online-board-1280x800");
    game->host().resize(2400, 1080);
    game->settle();
    ASSERT_TRUE(
        runUntil(*game, [&] { return game->showsText(std::to_string(board.yours->rank) + ". Zoë"); }));
    screenshot(*game, "online-board-2400x1080");

    // Another device's record on the level raced next: downloaded, made a ghost and raced against.
    game->host().resize(1280, 800);
    game->settle();
    ASSERT_TRUE(game->tapButton("Level 2"));
    // The resizes rebuilt the dialog, so the earlier column pointer must not be used any more; it
    // is fetched afresh from the dialog now on top.
    column = game->top<ZBestScoresDialog>()->onlineColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->level(), 1);
    ASSERT_TRUE(runUntil(*game, [&] { return game->showsText("1. Ann"); }));
    // Copied by value, since the dialog and its column are left behind when the race starts, while
    // the time is needed afterwards.
    const ZOnlineRecord annsRecord = column->board()->records.at(0);
    ASSERT_TRUE(game->tapButton("1. Ann"));
    ZOnlineRecordDialog* record = game->top<ZOnlineRecordDialog>();
    ASSERT_NE(record, nullptr);
    screenshot(*game, "online-record-1280x800");
    ASSERT_TRUE(game->tapButton(ZOnlineRecordDialog::kRaceCaption));
    // The scene changes only once the record has been downloaded and made into a ghost. The status
    // line is read only if the wait fails, when the race scene has not replaced the dialog.
    ASSERT_TRUE(runUntil(*game, [&] { return game->scene<ZRaceScene>() != nullptr; }))
        << record->statusLine();
    ZRaceScene* race = game->scene<ZRaceScene>();
    const ZGhostTrack* ghost = race->ghostLayer()->ghost();
    ASSERT_NE(ghost, nullptr);
    // A step lasts 0.04 s, so a record of 1926 steps gives a ghost finishing at 77.04 s.
    EXPECT_NEAR(ghost->finishTime(), static_cast<double>(annsRecord.timeSteps) * 0.04, 1e-6);
    game->settle();
    ASSERT_NE(race->ghostLayer()->ghostBoat(), nullptr);
    ASSERT_TRUE(game->sailRace());
    ASSERT_TRUE(game->tapButton("Save your time"));
    ASSERT_TRUE(game->tapTextBox());
    game->host().typeText("Zoë");
    ASSERT_TRUE(game->tapButton("Save"));

    // Online all along: the time is sent at once, said, and the board read again with it.
    ASSERT_TRUE(runUntil(
        *game, [&] { return game->showsTextContaining("Online: your time is on the board, rank "); }));
    column = game->top<ZBestScoresDialog>()->onlineColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->level(), 1);
    // This level's board held only Ann's record before the race, so a size of 2 shows that it was
    // read again with the new run.
    ASSERT_TRUE(runUntil(*game, [&] { return column->board() && column->board()->records.size() == 2; }))
        << "read again once the run was listed";
    game->run(0.1);
    EXPECT_FALSE(game->showsText(ZOnlineBoardColumn::kLoadingText)) << "the board stays while read again";
    screenshot(*game, "online-sent-1280x800");
}

// Nothing has been passed in this fresh data folder, so the player's next level is Level 1 and
// Ann's record on Level 2 may be watched but not raced.
TEST_F(OnlineJourney, OnlyTheNextLevelsRecordsCanBeRacedAndAnyCanBeWatched) {
    TemporaryFolder otherDevice;
    ASSERT_EQ(sendAnotherDevicesRun(m_server.url(), otherDevice.path(), 1), 0);
    auto game = launch();
    ASSERT_TRUE(game->tapButton("Best results"));
    ASSERT_TRUE(game->tapPicture("BasicCourseButton.png"));
    ASSERT_TRUE(game->tapButton("Level 2"));
    ASSERT_TRUE(runUntil(*game, [&] { return game->showsText("1. Ann"); }));
    ASSERT_TRUE(game->tapButton("1. Ann"));
    ASSERT_NE(game->top<ZOnlineRecordDialog>(), nullptr);
    EXPECT_FALSE(game->buttonEnabled(ZOnlineRecordDialog::kRaceCaption));
    EXPECT_TRUE(game->showsText("Only the records of your next level (level 1) can be raced"));
    ASSERT_TRUE(game->tapButton("Back"));
    ASSERT_NE(game->top<ZBestScoresDialog>(), nullptr);
    EXPECT_EQ(game->top<ZBestScoresDialog>()->onlineColumn()->level(), 1) << "the level chosen stays";
    // Back brings up the score dialog, whose board may need reading again, so the record is
    // awaited before it is tapped.
    ASSERT_TRUE(runUntil(*game, [&] { return game->showsText("1. Ann"); }));

    ASSERT_TRUE(game->tapButton("1. Ann"));
    ASSERT_TRUE(game->tapButton(ZOnlineRecordDialog::kWatchCaption));
    ASSERT_TRUE(runUntil(*game, [&] { return game->scene<ZRaceScene>() != nullptr; }));
    ZRaceScene* watched = game->scene<ZRaceScene>();
    EXPECT_TRUE(watched->race()->followsReplay());
    // The exact time follows from the fixed seed 9 of the other device's run: 1 min 17.04 s is
    // 1926 steps. A change in how the autopilot or the boat sails can alter this text.
    EXPECT_TRUE(game->showsText("Ann  01:17.04"));
    game->run(3.);
    // Steps must advance without anyone at the helm, since the recorded run steers the boat.
    EXPECT_GT(watched->steps(), 0);
    screenshot(*game, "online-watch-1280x800");
}

}  // namespace
#endif
