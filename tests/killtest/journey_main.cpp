// The journey that scripts/kill-test kills: `brisavel-journey play DATA LOG SEED PREFIX` sails Basic
// races in the headless game on the data folder DATA as a player does, saving each time that enters
// the best ten under a name of its own, until it is killed. It appends what the game acknowledged to
// LOG, one line each, written before the next step starts:
//   race COURSE LEVEL SECONDS MICROSECONDS      a race ended with success at that time
//   level COURSE LEVEL                          the end dialog said that level was completed
//   ghost COURSE LEVEL FINISH                   the ghost stored for that level once the dialog is up
//   try COURSE SECONDS MICROSECONDS NAME        "Save" is about to be tapped
//   ack COURSE SECONDS MICROSECONDS NAME        the list shown after it says nothing of a failure
// `brisavel-journey frames DATA` sails one race and times each frame from the arrival until the end
// dialog shows its buttons (run it with the disk stand-in's BRISAVEL_SYNC_DELAY_MS for a slow disk).
// `brisavel-journey report DATA` is the next launch: it checks the store's file, then launches the game
// on DATA and prints what it reads (lines "list", "entry", "ghost", "level", "damaged", "integrity"); each
// "entry" line ends with what its replay is: "replay ok" (the race of that result) or "replay bad REASON".
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "engine/HeadlessHost.h"
#include "engine/Product.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "flows/support/GameDriver.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZGhostStore.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "race/ZScoreReplay.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZHowToPlayDialog.h"
#include "ui/ZRaceScene.h"

namespace {

constexpr const char* kCourse = "Basic";
constexpr int kLevelsReported = 3;
constexpr int kClearingBackspaces = 40;

class AckLog {
public:
    explicit AckLog(const std::string& path)
        : m_fd(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~AckLog() {
        if (m_fd >= 0) close(m_fd);
    }
    AckLog(const AckLog&) = delete;
    AckLog& operator=(const AckLog&) = delete;
    bool usable() const { return m_fd >= 0; }
    // One write per line: the kill-test's power-loss shim appends its sync lines to the same file, and
    // each line lands whole, in the order things happened.
    void line(const std::string& text) const {
        const std::string whole = text + "\n";
        if (write(m_fd, whole.data(), whole.size()) != static_cast<ssize_t>(whole.size())) std::_Exit(3);
    }

private:
    int m_fd;
};

double timeLimit(int level) {
    return static_cast<double>(
        ZCourseRegistry::shippedRecord(kCourse).levels[static_cast<size_t>(level)].maxTime());
}

std::string timeText(timeval time) {
    return std::to_string(time.tv_sec) + " " + std::to_string(time.tv_usec);
}

// Home → course choice → race start → (tutorial) → the race scene; false when a screen is missing.
bool startRace(GameDriver& game) {
    if (!game.tapButton("New Race") || !game.tapPicture("BasicCourseButton.png")) return false;
    if (!game.tapPicture("PlayButton.png")) return false;
    if (game.top<ZHowToPlayDialog>()) {
        while (game.tapButton("Next")) {
        }
        if (!game.tapButton("Ready? Go sail!")) return false;
    }
    return game.scene<ZRaceScene>() != nullptr;
}

// The autopilot at the helm by touch, as a player's finger.
struct Helmsman {
    explicit Helmsman(ZRaceScene* scene)
        : pilot(scene->race(), scene->fieldLayer()),
          helm(pilot, *scene, AutopilotHelm::Hands::Touch,
               eng::Vec2(eng::SceneManager::instance().getWinSize().width / 2.f,
                         eng::SceneManager::instance().getWinSize().height * 0.15f)) {}
    Autopilot pilot;
    AutopilotHelm helm;
};

// Sails until the race has ended, before its end dialog (which writes the level and the ghost) is up.
bool sailToTheEnd(GameDriver& game, ZRaceScene* scene) {
    Helmsman helmsman(scene);
    return game.host().runUntil(
        [&] {
            helmsman.helm.act();
            const int status = scene->race()->getRaceStatus();
            return status == RACE_TERMINATED_WITH_SUCCESS ||
                   status == RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT || scene->isDialogOpen();
        },
        static_cast<int>(400. / ZConfig::frameFrequency()));
}

// One race and, when it enters the best ten, its save; back home at the end. False when the journey
// could not go on.
bool raceAndSave(GameDriver& game, const AckLog& log, const std::string& name) {
    if (!startRace(game)) return false;
    ZRaceScene* scene = game.scene<ZRaceScene>();
    ZRaceAgainstTime* race = scene->race();
    const int level = race->course()->getRaceLevel()->getLevel();
    const std::string course = kCourse + std::string(" ");
    // Logged at the arrival, before the end dialog can store this run as the ghost.
    if (!sailToTheEnd(game, scene)) return false;
    if (race->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS)
        log.line("race " + course + std::to_string(level) + " " + timeText(race->raceTime()));
    if (!game.sailRace() || !game.top<ZFinalDialogForRaceAgainstTime>()) return false;
    if (game.showsTextContaining("Congratulations") && race->score()) {
        log.line("level " + course + std::to_string(level));
        const auto ghost = ZGhostStore(eng::SettingsStore::instance()).load(kCourse, level, timeLimit(level));
        if (ghost)
            log.line("ghost " + course + std::to_string(level) + " " + std::to_string(ghost->finishTime()));
    }
    if (!game.buttonEnabled("Save your time")) return game.tapButton("Back home");
    const timeval time = race->score()->raceTime();
    if (!game.tapButton("Save your time") || !game.tapTextBox()) return false;
    // The field offers the name saved last; the journey's names are each its own.
    for (int i = 0; i < kClearingBackspaces; ++i) game.host().pressBackspace();
    game.host().typeText(name);
    log.line("try " + course + timeText(time) + " " + name);
    if (!game.tapButton("Save") || !game.top<ZBestScoresDialog>()) return false;
    if (!game.showsText("Your time could not be saved"))
        log.line("ack " + course + timeText(time) + " " + name);
    return game.tapPicture("ExitButton.png");
}

int play(const std::string& data, const std::string& logPath, long seed, const std::string& prefix) {
    const AckLog log(logPath);
    if (!log.usable()) {
        std::fprintf(stderr, "brisavel-journey: cannot write %s\n", logPath.c_str());
        return 2;
    }
    GameDriver game(data, 1280, 800, seed);
    if (!game.launched()) return 2;
    // From here the host handles SIGINT and SIGTERM; before, they end the process as they do any other.
    log.line("launched");
    for (int n = 0;; ++n) {
        const bool went = raceAndSave(game, log, prefix + "r" + std::to_string(n));
        // SIGINT or SIGTERM: the frames stopped, the save under way finished; the store closes on return.
        if (game.host().stopSignal() != 0) return game.host().stopExitCode();
        if (!went) {
            std::fprintf(stderr, "brisavel-journey: the journey stopped on its race %d\n", n);
            return 1;
        }
    }
}

int frames(const std::string& data) {
    GameDriver game(data, 1280, 800, 5);
    if (!game.launched() || !startRace(game)) return 2;
    ZRaceScene* scene = game.scene<ZRaceScene>();
    Helmsman helmsman(scene);
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < 100000 && !game.buttonEnabled("New race"); ++frame) {
        const bool arrived = scene->race()->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS;
        if (!scene->isDialogOpen()) helmsman.helm.act();
        const Clock::time_point before = Clock::now();
        game.host().runFrame();
        if (arrived || scene->race()->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS)
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    if (times.empty() || !game.buttonEnabled("New race")) {
        std::fprintf(stderr, "brisavel-journey: the race did not end with its dialog\n");
        return 1;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "frames from the arrival to the end dialog's buttons: %zu, median %.3f ms, longest %.3f ms, "
        "whole run %.0f ms\n",
        times.size(), sorted[sorted.size() / 2], sorted.back(),
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return 0;
}

// The store's own check on a read-only connection, which never writes the file nor folds its log.
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "unopenable";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    for (char& c : result)
        if (c == '\n') c = ' ';
    return result;
}

int report(const std::string& data) {
    const std::string file = data + "/settings.db";
    if (std::filesystem::exists(file)) std::printf("integrity %s\n", integrity(file).c_str());
    GameDriver game(data, 1280, 800, 1);
    if (!game.launched()) return 2;
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence(kCourse);
    std::printf("list %s %zu\n", kCourse, list->bestScores().size());
    for (const eng::RefPtr<ZScore>& score : list->bestScores()) {
        std::string why;
        const bool replayed = ZScoreReplay::read(*score, why).has_value();
        std::printf("entry %s %s %s\t%s\n", kCourse, timeText(score->raceTime()).c_str(),
                    score->playerName().c_str(), replayed ? "replay ok" : ("replay bad " + why).c_str());
    }
    for (int level = 0; level < kLevelsReported; ++level) {
        const auto ghost = ZGhostStore(eng::SettingsStore::instance()).load(kCourse, level, timeLimit(level));
        if (ghost) std::printf("ghost %s %d %f\n", kCourse, level, ghost->finishTime());
    }
    std::printf("level %s %d\n", kCourse,
                eng::SettingsStore::instance().getIntegerForKey(ZRaceLevel::lastPassedLevelKey(kCourse), -1));
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            std::printf("damaged %s\n", entry.path().filename().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Product::makeCurrent(ZApplication::product());
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "play" && argc == 6)
        return play(argv[2], argv[3], std::strtol(argv[4], nullptr, 10), argv[5]);
    if (mode == "report" && argc == 3) return report(argv[2]);
    if (mode == "frames" && argc == 3) return frames(argv[2]);
    std::fputs("Usage: brisavel-journey play DATA LOG SEED PREFIX | report DATA | frames DATA\n", stderr);
    return 2;
}
