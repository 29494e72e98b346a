// The program's entry: parses the command line, picks the host and launches the game.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "desktop/AssetCheck.h"
#include "desktop/CommandLine.h"
#include "engine/Config.h"
#include "engine/DesktopHost.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"
#include "race/ZCourseCheck.h"
#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"
#include "racerunner/RaceRunner.h"
#ifdef BRISAVEL_ONLINE_CLIENT
#include <stdlib.h>
#include <unistd.h>

#include "app/ZHttpOnlineTransport.h"
#include "engine/SettingsStore.h"
#include "server/RunClient.h"
#endif

namespace {

// Where runs are sent and boards read: --server, else the installation's "server" setting; empty: none.
std::string serverUrl(const CommandLine& cl) {
    return cl.serverUrl.empty() ? eng::Config::value("server").value_or("") : cl.serverUrl;
}

// Used by the windowed and the headless run; races and replays go through raceOptions() instead.
// The seed and the sailing aid are handed over as optionals, so an option that was not given
// reaches the application as absent, not as 0 or false.
ZApplication::Options applicationOptions(const CommandLine& cl) {
    ZApplication::Options options;
    options.seed = cl.seed;
    options.physicsDebug = cl.physicsDebug;
    options.sailingAid = cl.sailingAid;
    options.watchReplayPath = cl.watchPath;
#ifdef BRISAVEL_ONLINE_CLIENT
    if (const std::string server = serverUrl(cl); !server.empty()) {
        options.onlineTransport = std::make_shared<ZHttpOnlineTransport>(server);
    }
#endif
    return options;
}

// A headless run fails when content it needed could not be loaded; the log has named each file.
int withContentVerdict(int exitCode) {
    // The callers pass the run's result as the argument, so the run is over before this count is
    // read. Calling it ahead of the run would miss the errors logged during it.
    const int errors = eng::logCount(eng::LogCategory::Content, eng::LogPriority::Error);
    if (errors == 0) return exitCode;
    std::fprintf(stderr, "brisavel: %d content error%s (see above)\n", errors, errors == 1 ? "" : "s");
    // A failure of the run itself keeps its own code: with 3 content errors, 0 becomes 1 but 2
    // stays 2.
    return exitCode == 0 ? 1 : exitCode;
}

// The application is declared before the host, so on every return the host is destroyed first,
// while the application it launched still exists.
int runHeadless(const CommandLine& cl) {
    ZApplication app(applicationOptions(cl));
    eng::HeadlessHost::Options options;
    options.pixelWidth = cl.windowWidth;
    options.pixelHeight = cl.windowHeight;
    options.assetDirectory = cl.assetDirectory;
    options.userDataDirectory = cl.dataDirectory;
    options.drawEveryFrame = false;
    eng::HeadlessHost host(options);
    if (!host.launch(app)) return 1;
    // Only an absent frame count becomes 120; an explicit 0 is passed on as 0.
    host.runFrames(cl.frames.value_or(120));
    // Checked before the screenshot: a run ended by a signal returns the signal's exit code and
    // writes no picture.
    if (host.stopSignal() != 0) return host.stopExitCode();
    if (cl.screenshotPath.empty()) return 0;
    if (!host.writeScreenshot(cl.screenshotPath)) return 1;
    std::printf("screenshot %s: %d draw calls\n", cl.screenshotPath.c_str(), host.drawCallsLastFrame());
    return 0;
}

int checkAssets(const CommandLine& cl) {
    const std::vector<std::string> problems = AssetCheck::run(cl.assetDirectory, cl.dataDirectory);
    for (const std::string& p : problems) std::printf("asset problem: %s\n", p.c_str());
    // The total is printed even when nothing was found, so the output always ends with a count: "0
    // asset problems", "1 asset problem".
    std::printf("%zu asset problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

// One line per course, fields parted by tabs: name, map, each level's time limit, route, status, button.
int listCourses() {
    for (const ZCourseRecord& course : ZCourseRegistry::records()) {
        // Both lists are joined with blanks, which leaves the tab as the separator between fields.
        // The blank goes in front of each item but the first: a route of 3, 1, 2 becomes "3 1 2".
        std::string limits, route;
        for (const ZRaceLevelConfig& level : course.levels)
            limits += (limits.empty() ? "" : " ") + std::to_string(level.maxTime());
        for (const int buoy : course.route) route += (route.empty() ? "" : " ") + std::to_string(buoy);
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", course.name.c_str(), course.tileMapFile.c_str(),
                    limits.c_str(), route.c_str(),
                    course.status == COURSE_AVAILABLE ? "available" : "coming soon",
                    course.buttonImage.c_str());
    }
    return 0;
}

// A map file named on the command line is taken from the current folder (content names are under the
// asset folder).
std::string courseArgument(const std::string& nameOrPath) {
    // Making the path absolute does not need the file to exist, so a missing map shows up only
    // when something opens it. Any other name is returned unchanged.
    return ZCourseFile::isMapFile(nameOrPath) ? std::filesystem::absolute(nameOrPath).string() : nameOrPath;
}

int checkCourse(const CommandLine& cl) {
    eng::HeadlessHost::Options options;
    options.assetDirectory = cl.assetDirectory;
    options.userDataDirectory = cl.dataDirectory;
    options.drawEveryFrame = false;
    // This host carries the folders and is never launched; no application is created for a course
    // check.
    eng::HeadlessHost host(options);
    const std::string path = courseArgument(cl.checkCoursePath);
    const std::vector<ZCourseCheck::Problem> problems = ZCourseCheck::check(path);
    size_t blocking = 0;
    for (const ZCourseCheck::Problem& problem : problems) {
        std::printf("%s: %s%s\n", cl.checkCoursePath.c_str(),
                    problem.blocking ? "" : "note: ", problem.text.c_str());
        // Notes are printed and counted among the problems but do not affect the verdict. With two
        // notes and one blocking problem the summary reads "3 problems, 1 that stops the race" and
        // the exit code is 1; with the notes alone it is 0.
        blocking += problem.blocking ? 1 : 0;
    }
    std::printf("%zu problem%s, %zu that stop%s the race: the course %s\n", problems.size(),
                problems.size() == 1 ? "" : "s", blocking, blocking == 1 ? "s" : "",
                blocking ? "cannot be raced" : "can be raced");
    return blocking ? 1 : 0;
}

// Shared by races and by replay checks. It returns a fresh value, which runRaceForServer() changes
// before the race without touching the command line.
RaceRunOptions raceOptions(const CommandLine& cl) {
    RaceRunOptions options;
    options.course = courseArgument(cl.raceCourse);
    options.level = cl.raceLevel;
    // Without a given seed the clock supplies one, so races started at different seconds get
    // different seeds. A given 0 counts as a seed.
    options.seed = cl.seed.value_or(long(time(nullptr)));
    options.autopilot = cl.autopilot;
    options.physicsDebug = cl.physicsDebug;
    options.sailingAid = cl.sailingAid;
    options.pixelWidth = cl.windowWidth;
    options.pixelHeight = cl.windowHeight;
    options.trackPath = cl.trackPath;
    options.screenshotPath = cl.screenshotPath;
    // frameFrequency() serves here as the length of a frame in seconds: at 1/60, 600 frames give a
    // cap of 10 seconds. Without a frame count the default cap of RaceRunOptions stays.
    if (cl.frames) options.timeCapSeconds = *cl.frames * static_cast<double>(ZConfig::frameFrequency());
    options.assetDirectory = cl.assetDirectory;
    options.userDataDirectory = cl.dataDirectory;
    options.saveReplayPath = cl.saveReplayPath;
    return options;
}

#ifdef BRISAVEL_ONLINE_CLIENT
// Tokens already stored are found under this key; changing it would make every kept data folder
// count as a new device.
constexpr const char* kDeviceTokenKey = "online-device-token";
constexpr const char* kDefaultPlayerName = "Skipper";

// The device's token, kept in the data folder's store when one is given (a fresh folder each run
// otherwise, so a new device each run).
std::string deviceToken(const CommandLine& cl) {
    if (cl.dataDirectory.empty()) return online::RunClient::newDeviceToken();
    auto store =
        eng::SettingsStore::openAt((std::filesystem::path(cl.dataDirectory) / "settings.db").string());
    std::string token = store->getStringForKey(kDeviceTokenKey);
    // An empty string means that no token is stored yet. The new one is written back at once, so
    // the next run with this data folder finds it.
    if (token.empty()) {
        token = online::RunClient::newDeviceToken();
        store->setStringForKey(kDeviceTokenKey, token);
    }
    return token;
}

std::optional<std::string> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this a variable; without them it would
    // declare a function.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Reading through buffer iterators leaves the stream's state alone, so the first test catches
    // a file that did not open. An empty file counts as unreadable too.
    if (!file || bytes.empty()) return std::nullopt;
    return bytes;
}

// Sends the race's replay to the leaderboard, with the map file of a player's course the server has
// not got, and prints its answer: 0 when it was verified or queued.
int sendRun(const CommandLine& cl, const std::string& server, const std::string& replayPath) {
    const std::optional<std::string> replay = fileBytes(replayPath);
    if (!replay) {
        std::printf("online: the race's replay %s could not be read\n", replayPath.c_str());
        return 1;
    }
    // Stays empty for a course given by name; only a map file's contents are sent along.
    std::string courseMap;
    if (ZCourseFile::isMapFile(cl.raceCourse)) {
        const std::optional<std::string> map = fileBytes(courseArgument(cl.raceCourse));
        if (!map) {
            std::printf("online: the course %s could not be read\n", cl.raceCourse.c_str());
            return 1;
        }
        courseMap = *map;
    }
    const std::string name = cl.playerName.empty() ? kDefaultPlayerName : cl.playerName;
    // The device token is fetched only here, after both files were read, so a failed read creates
    // and stores no token.
    const online::RunAnswer answer =
        online::RunClient::submit(server, *replay, name, deviceToken(cl), courseMap);
    std::printf("%s\n", answer.line.c_str());
    return answer.kind == online::RunAnswer::Kind::Verified || answer.kind == online::RunAnswer::Kind::Queued
               ? 0
               : 1;
}

// A race with a server to send it to: its replay goes to a file of its own unless one was asked for.
int runRaceForServer(const CommandLine& cl, const std::string& server) {
    RaceRunOptions options = raceOptions(cl);
    // Holds a path only when this function makes the file itself; the clean-up at the end relies
    // on that to spare a replay the player asked for.
    std::string made;
    if (options.saveReplayPath.empty()) {
        made = (std::filesystem::temp_directory_path() / "brisavel-run-XXXXXX").string();
        // mkstemp() writes the chosen name over the six X's in the string, so `made` holds the
        // real path afterwards.
        const int file = mkstemp(made.data());
        if (file < 0) {
            std::printf("online: no temporary file for the race's replay\n");
            return 1;
        }
        // Only the reserved name is needed; the race is given the path, not this descriptor.
        close(file);
        options.saveReplayPath = made;
    }
    int verdict = withContentVerdict(runHeadlessRace(options));
    // A race that failed, or that logged content errors and so was turned from 0 into 1, is not
    // sent.
    if (verdict == 0) verdict = sendRun(cl, server, options.saveReplayPath);
    if (!made.empty()) std::filesystem::remove(made);
    return verdict;
}
#endif

int runRace(const CommandLine& cl) {
    const std::string server = serverUrl(cl);
    if (server.empty()) return withContentVerdict(runHeadlessRace(raceOptions(cl)));
#ifdef BRISAVEL_ONLINE_CLIENT
    return runRaceForServer(cl, server);
#else
    // Refused before the race is run, with the same code 2 as a bad command line.
    std::fprintf(stderr, "brisavel: this build cannot send runs to a server\n");
    return 2;
#endif
}

// The host's result is returned as it is: content errors do not change the exit code of a windowed
// game.
int runWindow(const CommandLine& cl) {
    ZApplication app(applicationOptions(cl));
    eng::DesktopHost::Options options;
    options.windowWidth = cl.windowWidth;
    options.windowHeight = cl.windowHeight;
    options.fullscreen = cl.fullscreen;
    options.assetDirectory = cl.assetDirectory;
    options.userDataDirectory = cl.dataDirectory;
    return eng::DesktopHost::run(app, options);
}

}  // namespace

int main(int argc, char** argv) {
    // First, so that the log's threshold variable is the game's from the first line on.
    eng::Product::makeCurrent(ZApplication::product());
    std::string error;
    const auto cl = CommandLine::parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "brisavel: %s\nTry 'brisavel --help'.\n", error.c_str());
        return 2;
    }
    if (cl->showHelp) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (cl->verbose) eng::setLogThreshold(eng::LogPriority::Verbose);
    // The modes are tried in this order and the first match wins: a replay check goes before a
    // race, and a race before a plain headless run. The window is what remains when none was asked
    // for.
    if (cl->checkAssets) return checkAssets(*cl);
    if (cl->listCourses) return listCourses();
    if (!cl->checkCoursePath.empty()) return checkCourse(*cl);
    // A replay check does not pass through runRace(), so its result is not sent to a server even
    // when one is set.
    if (!cl->replayPath.empty()) return withContentVerdict(runReplay(cl->replayPath, raceOptions(*cl)));
    if (!cl->raceCourse.empty()) return runRace(*cl);
    if (cl->headless) return withContentVerdict(runHeadless(*cl));
    return runWindow(*cl);
}
