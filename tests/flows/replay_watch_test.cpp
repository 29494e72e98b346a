// Watching replays in the game: a recorded race watched at 1×, 2× and 4× is the same race to the bit
// and records nothing (no end dialog, no level passed, no ghost, no best time); the pause button stops
// and goes on in place; the back button leaves; a best-ten row with its race's replay is watched by a
// tap on it, a row without one is no button; a replay of a course that changed is refused and the
// player stays where they were. Screenshots when BRISAVEL_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/WebSkip.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessHost.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/SettingsStore.h"
#include "flows/support/GameDriver.h"
#include "game/player_courses.h"
#include "hud/ZWatchControls.h"
#include "race/ZCourseRegistry.h"
#include "race/ZGhostStore.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "race/ZReplayExport.h"
#include "race/ZReplayFile.h"
#include "race/ZScoreReplay.h"
#include "racerunner/RaceRunner.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "scores/ZStringUtils.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZHomeScene.h"
#include "ui/ZRaceScene.h"
#include "ui/ZReplayWatch.h"

namespace {

void screenshot(eng::HeadlessHost& host, const std::string& name) {
    const char* folder = std::getenv("BRISAVEL_SCREENSHOT_DIR");
    if (folder) host.writeScreenshot(std::string(folder) + "/" + name + ".png");
}

// One autopilot race on Basic's first level, recorded once for every test.
const ZReplay& recordedRace() {
    static const ZReplay replay = [] {
        RaceRunOptions options;
        options.course = "Basic";
        options.seed = 11;
        const RaceRunResult result = RaceRunner::run(options);
        EXPECT_TRUE(result.ran);
        EXPECT_EQ(result.replay.result.status, RACE_TERMINATED_WITH_SUCCESS);
        return result.replay;
    }();
    return replay;
}

class ReplayWatch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(recordedRace().result.status, RACE_TERMINATED_WITH_SUCCESS);
        m_game.emplace(m_data.path());
        ASSERT_TRUE(m_game->launched());
    }
    void TearDown() override { eng::setLogSink(nullptr); }

    // Watches the recorded race; `leave` keeps the race as it was when the watch was left, then goes home.
    bool watch(const ZReplay& replay) {
        m_left = 0;
        const bool started = ZReplayWatch::watch(replay, "Ana  01:25.64", [this] {
            ++m_left;
            m_watched = m_game->scene<ZRaceScene>()->race()->replay();
            ZAbstractSceneLayer::showHomeScene();
        });
        m_game->settle();
        return started;
    }
    ZRaceScene* watching() const { return m_game->scene<ZRaceScene>(); }
    bool runUntilLeft(int maxFrames, int* frames = nullptr) {
        int run = 0;
        const bool left = m_game->host().runUntil(
            [&] {
                ++run;
                return m_left > 0;
            },
            maxFrames);
        if (frames) *frames = run;
        return left;
    }

    TemporaryFolder m_data;
    std::optional<GameDriver> m_game;
    int m_left = 0;
    ZReplay m_watched;
};

TEST_F(ReplayWatch, AtEverySpeedTheWatchedRaceIsTheRecordedOneAndStoresNothing) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const eng::LogLine& line) {
        if (line.text.rfind("Replay watched to its end", 0) == 0) lines.push_back(line.text);
    });
    const ZReplay& recorded = recordedRace();
    int framesAtOne = 0;
    for (const int speed : ZWatchControls::kSpeeds) {
        ASSERT_TRUE(watch(recorded));
        ZRaceScene* scene = watching();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->isWatching());
        ASSERT_TRUE(m_game->tapButton(std::to_string(speed) + "\u00d7"));
        EXPECT_EQ(scene->playbackSpeed(), speed);
        if (speed == 4) screenshot(m_game->host(), "watch-4x");
        int frames = 0;
        ASSERT_TRUE(runUntilLeft(200'000, &frames)) << speed;
        EXPECT_EQ(m_left, 1);
        EXPECT_EQ(recorded.firstDifferingStep(m_watched), std::nullopt) << "at " << speed << "x";
        EXPECT_EQ(m_watched.result, recorded.result);
        if (speed == 1) framesAtOne = frames;
        // Frames of the virtual clock, not time: at 4× a step's time holds four steps.
        if (speed == 4) {
            EXPECT_LT(frames * 3, framesAtOne);
        }
        m_game->settle();
        EXPECT_NE(m_game->scene<ZHomeScene>(), nullptr);
    }
    // The watch says, at each end, that it sailed the recorded race.
    ASSERT_EQ(lines.size(), 3u);
    char state[17];
    std::snprintf(state, sizeof state, "%016llx", static_cast<unsigned long long>(recorded.result.stateHash));
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("the recorded race to the bit"), std::string::npos) << line;
        EXPECT_NE(line.find(state), std::string::npos) << line;
    }
    eng::SettingsStore& store = eng::SettingsStore::instance();
    EXPECT_EQ(store.getIntegerForKey(ZRaceLevel::lastPassedLevelKey("Basic"), -1), -1);
    EXPECT_FALSE(ZGhostStore(store).load("Basic", 0, 1000.));
    EXPECT_TRUE(ZBestScorePersistence::createPersistence("Basic")->bestScores().empty());
}

TEST_F(ReplayWatch, ThePauseButtonStopsTheStepsInPlaceAndTheBackButtonLeaves) {
    ASSERT_TRUE(watch(recordedRace()));
    ZRaceScene* scene = watching();
    m_game->run(5.);
    const long before = scene->steps();
    ASSERT_TRUE(m_game->tapPicture("PauseButton.png"));
    EXPECT_TRUE(scene->isWatchPaused());
    const long paused = scene->steps();
    m_game->run(3.);
    EXPECT_EQ(scene->steps(), paused);
    EXPECT_FALSE(scene->isDialogOpen()) << "a watch pauses without the pause dialog";
    screenshot(m_game->host(), "watch-paused");
    ASSERT_TRUE(m_game->tapPicture("PlayButton.png"));
    m_game->run(2.);
    EXPECT_GT(scene->steps(), paused);
    EXPECT_EQ(paused, before) << "no step after the tap";

    ASSERT_TRUE(m_game->tapPicture("BackButton.png"));
    EXPECT_EQ(m_left, 1);
    m_game->settle();
    EXPECT_NE(m_game->scene<ZHomeScene>(), nullptr);
    // What was sailed so far is the recorded race so far.
    EXPECT_EQ(recordedRace().firstDifferingStep(m_watched), m_watched.result.steps);
}

// On the desktop "Export" writes the replay into the data folder's replays/ and says so where the
// title was; the file reads back as the very replay.
TEST_F(ReplayWatch, ExportWritesTheWatchedReplayIntoTheDataFolder) {
    BRISAVEL_SKIP_WITHOUT_FILE_EXPORT();
    ASSERT_TRUE(watch(recordedRace()));
    ASSERT_TRUE(m_game->tapButton("Export"));
    const std::string path = m_data.path() + "/replays/" + ZReplayExport::fileName(recordedRace());
    std::string error;
    const std::optional<ZReplay> written = ZReplayFile::read(path, error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(*written, recordedRace());
    const eng::Label* note = watching()->watchControls()->noteLabel();
    EXPECT_EQ(note->getString(), "Saved as " + path);
    EXPECT_TRUE(note->isVisible());
    screenshot(m_game->host(), "watch-exported");
    m_game->run(ZWatchControls::kNoteSeconds + 1.);
    EXPECT_FALSE(note->isVisible());
}

TEST(ReplayExportName, NamesTheRaceAndNeverLeavesTheFolder) {
    ZReplay replay;
    replay.level = 1;
    replay.result.timeSteps = 2141;  // 85.64 s
    replay.result.stateHash = 0x3fa2c1d012345678ULL;
    const struct {
        std::string course;
        std::string name;
    } cases[] = {
        {"Basic", "Basic-2-01.25.64-3fa2c1d0.replay"},
        {"../../etc/passwd", "______etc_passwd-2-01.25.64-3fa2c1d0.replay"},
        {"My course é", "My_course___-2-01.25.64-3fa2c1d0.replay"},
        {"", "course-2-01.25.64-3fa2c1d0.replay"},
    };
    for (const auto& c : cases) {
        replay.courseName = c.course;
        EXPECT_EQ(ZReplayExport::fileName(replay), c.name) << c.course;
    }
}

TEST_F(ReplayWatch, ATapOnABestRowWithItsRaceWatchesIt) {
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    const int64_t microseconds = recordedRace().result.timeSteps * 40'000;
    ZScore* withReplay = ZScore::create(timeval{static_cast<time_t>(microseconds / 1'000'000),
                                                static_cast<suseconds_t>(microseconds % 1'000'000)});
    withReplay->setPlayerName("Ana");
    ZScoreReplay::attach(*withReplay, recordedRace());
    ASSERT_TRUE(list->saveBestScore(withReplay));
    ZScore* older = ZScore::create(timeval{50, 0});
    older->setPlayerName("Old");
    ASSERT_TRUE(list->saveBestScore(older));
    const std::string title = "2. Ana  " + ZStringUtils::timeAsStringMMSScc(withReplay->raceTime());

    // Every shape of window the game is laid out for: a laptop's, a wide phone's, a small phone's.
    for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{2400, 1080}, std::pair{800, 480}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        m_game.reset();
        m_game.emplace(m_data.path(), width, height);
        ASSERT_TRUE(m_game->tapButton("Best results"));
        ASSERT_TRUE(m_game->tapPicture("BasicCourseButton.png"));
        auto* dialog = m_game->top<ZBestScoresDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->watchButtons().size(), 1u);
        EXPECT_EQ(dialog->watchButtons()[0].first, 2) << "Old is first, with no replay; Ana second";
        screenshot(m_game->host(), "best-list-watch-" + shape);
        // A finger on the row, towards its name's end: the whole row takes the tap.
        const eng::MenuItem* row = dialog->watchButtons()[0].second;
        m_game->tapAt(row->convertToWorldSpace(
            eng::Vec2(row->getContentSize().width / 4, row->getContentSize().height / 2)));
        m_game->settle();
        ZRaceScene* scene = watching();
        ASSERT_NE(scene, nullptr) << shape;
        EXPECT_TRUE(scene->isWatching());
        EXPECT_EQ(scene->watchControls()->titleLabel()->getString(), title);
        EXPECT_TRUE(scene->race()->followsReplay());
        m_game->run(20.);
        screenshot(m_game->host(), "watch-" + shape);
    }
}

// A player's course is known by its content: a replay sailed on a map elsewhere is watched from the
// data folder's courses/, under another file name too.
TEST_F(ReplayWatch, AReplayOfAPlayersCourseIsWatchedFromTheCourseFolder) {
    m_game.reset();
    eng::FileUtils::setUserDataDirectory(m_data.path() + "/");
    player_courses::write("lagoon.tmx", "Lagoon");
    const std::string sailedMap = m_data.path() + "/lagoon-sailed.tmx";
    std::filesystem::copy_file(ZCourseRegistry::playerCourseFolder() + "/lagoon.tmx", sailedMap);
    std::filesystem::rename(ZCourseRegistry::playerCourseFolder() + "/lagoon.tmx",
                            ZCourseRegistry::playerCourseFolder() + "/renamed.tmx");
    TemporaryFolder elsewhere;
    RaceRunOptions options;
    options.course = sailedMap;
    options.seed = 3;
    options.userDataDirectory = elsewhere.path();
    const ZReplay sailed = RaceRunner::run(options).replay;
    ASSERT_EQ(sailed.courseName, "Lagoon");

    m_game.emplace(m_data.path());
    ASSERT_TRUE(m_game->launched());
    std::vector<std::string> lines;
    eng::setLogSink([&](const eng::LogLine& line) { lines.push_back(line.text); });
    ASSERT_TRUE(watch(sailed));
    ASSERT_TRUE(watching()->isWatching());
    ASSERT_TRUE(m_game->tapButton("4\u00d7"));
    ASSERT_TRUE(runUntilLeft(200'000));
    EXPECT_EQ(sailed.firstDifferingStep(m_watched), std::nullopt);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.find("the recorded race to the bit") != std::string::npos;
                           }),
              lines.end());
}

TEST_F(ReplayWatch, AReplayOfACourseThatChangedIsRefusedAndThePlayerStays) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const eng::LogLine& line) { lines.push_back(line.text); });
    ZReplay changed = recordedRace();
    changed.courseHash ^= 1;
    EXPECT_FALSE(watch(changed));
    ZReplay unknown = recordedRace();
    unknown.courseName = "Nowhere";
    EXPECT_FALSE(watch(unknown));
    ZReplay noLevel = recordedRace();
    noLevel.level = 7;
    EXPECT_FALSE(watch(noLevel));
    EXPECT_NE(m_game->scene<ZHomeScene>(), nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("not the course it was sailed on"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no course named \"Nowhere\" with its content"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("has no level 8"), std::string::npos) << lines[2];
}

}  // namespace
