// The program's entry: parses the command line, picks the host and launches the game.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "desktop/AssetCheck.h"
#include "desktop/CommandLine.h"
#include "engine/DesktopHost.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"
#include "race/ZCourseCheck.h"
#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"
#include "racerunner/RaceRunner.h"

namespace {

ZApplication::Options applicationOptions(const CommandLine& cl) {
    ZApplication::Options options;
    options.seed = cl.seed;
    options.physicsDebug = cl.physicsDebug;
    options.sailingAid = cl.sailingAid;
    return options;
}

// A headless run fails when content it needed could not be loaded; the log has named each file.
int withContentVerdict(int exitCode) {
    const int errors = eng::logCount(eng::LogCategory::Content, eng::LogPriority::Error);
    if (errors == 0) return exitCode;
    std::fprintf(stderr, "brisavel: %d content error%s (see above)\n", errors, errors == 1 ? "" : "s");
    return exitCode == 0 ? 1 : exitCode;
}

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
    host.runFrames(cl.frames.value_or(120));
    if (cl.screenshotPath.empty()) return 0;
    if (!host.writeScreenshot(cl.screenshotPath)) return 1;
    std::printf("screenshot %s: %d draw calls\n", cl.screenshotPath.c_str(), host.drawCallsLastFrame());
    return 0;
}

int checkAssets(const CommandLine& cl) {
    const std::vector<std::string> problems = AssetCheck::run(cl.assetDirectory, cl.dataDirectory);
    for (const std::string& p : problems) std::printf("asset problem: %s\n", p.c_str());
    std::printf("%zu asset problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

// One line per course, fields parted by tabs: name, map, each level's time limit, route, status, button.
int listCourses() {
    for (const ZCourseRecord& course : ZCourseRegistry::records()) {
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
    return ZCourseFile::isMapFile(nameOrPath) ? std::filesystem::absolute(nameOrPath).string() : nameOrPath;
}

int checkCourse(const CommandLine& cl) {
    eng::HeadlessHost::Options options;
    options.assetDirectory = cl.assetDirectory;
    options.userDataDirectory = cl.dataDirectory;
    options.drawEveryFrame = false;
    eng::HeadlessHost host(options);
    const std::string path = courseArgument(cl.checkCoursePath);
    const std::vector<ZCourseCheck::Problem> problems = ZCourseCheck::check(path);
    size_t blocking = 0;
    for (const ZCourseCheck::Problem& problem : problems) {
        std::printf("%s: %s%s\n", cl.checkCoursePath.c_str(),
                    problem.blocking ? "" : "note: ", problem.text.c_str());
        blocking += problem.blocking ? 1 : 0;
    }
    std::printf("%zu problem%s, %zu that stop%s the race: the course %s\n", problems.size(),
                problems.size() == 1 ? "" : "s", blocking, blocking == 1 ? "s" : "",
                blocking ? "cannot be raced" : "can be raced");
    return blocking ? 1 : 0;
}

RaceRunOptions raceOptions(const CommandLine& cl) {
    RaceRunOptions options;
    options.course = courseArgument(cl.raceCourse);
    options.level = cl.raceLevel;
    options.seed = cl.seed.value_or(long(time(nullptr)));
    options.autopilot = cl.autopilot;
    options.physicsDebug = cl.physicsDebug;
    options.sailingAid = cl.sailingAid;
    options.pixelWidth = cl.windowWidth;
    options.pixelHeight = cl.windowHeight;
    options.trackPath = cl.trackPath;
    options.screenshotPath = cl.screenshotPath;
    if (cl.frames) options.timeCapSeconds = *cl.frames * static_cast<double>(ZConfig::frameFrequency());
    options.assetDirectory = cl.assetDirectory;
    options.userDataDirectory = cl.dataDirectory;
    options.saveReplayPath = cl.saveReplayPath;
    return options;
}

int runRace(const CommandLine& cl) {
    return withContentVerdict(runHeadlessRace(raceOptions(cl)));
}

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
    if (cl->checkAssets) return checkAssets(*cl);
    if (cl->listCourses) return listCourses();
    if (!cl->checkCoursePath.empty()) return checkCourse(*cl);
    if (!cl->raceCourse.empty()) return runRace(*cl);
    if (!cl->replayPath.empty()) return withContentVerdict(runReplay(cl->replayPath, raceOptions(*cl)));
    if (cl->headless) return withContentVerdict(runHeadless(*cl));
    return runWindow(*cl);
}
