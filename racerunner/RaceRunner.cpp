#include "RaceRunner.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "RaceRunnerApplication.h"
#include "RaceTicker.h"
#include "TrackPicture.h"
#include "ZAbstractCourse.h"
#include "ZBoat.h"
#include "ZBuoy.h"
#include "ZBuoyPassDetector.h"
#include "ZConfig.h"
#include "ZLines.h"
#include "ZRace.h"
#include "ZRaceAgainstTime.h"
#include "ZStringUtils.h"
#include "engine/HeadlessHost.h"

namespace {

// The surface of the track picture; race frames are not drawn at all.
constexpr int kSurfaceWidth = 1536;
constexpr int kSurfaceHeight = 1024;

void readRace(RaceRunnerApplication& app, RaceRunResult& result) {
    ZRaceAgainstTime* race = app.race();
    result.status = race->getRaceStatus();
    result.statusText = race->getRaceStatusAsString();
    const timeval time = race->raceTime();
    result.raceTimeText = ZStringUtils::timeAsStringMMSScc(time);
    result.raceSeconds = static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    result.extraSeconds = race->boat()->getExtraTime();
    result.buoysRounded = race->boat()->getBuoyPassDetector()->nextBuoyIndex();
    result.buoysInPath = static_cast<int>(race->course()->buoys()->size());
    result.ticks = app.ticker()->ticks();
    result.track = app.ticker()->track();
}

TrackPicture::Content pictureOf(RaceRunnerApplication& app, const RaceRunResult& result) {
    ZRaceAgainstTime* race = app.race();
    TrackPicture::Content content;
    content.mapFile = race->course()->tileMapFileName();
    content.track = result.track;
    for (const ZBuoy* buoy : *race->course()->buoys()) {
        content.buoys.push_back(buoy->position());
    }
    content.startLine = race->raceLines()->startLine();
    content.arrivalLine = race->raceLines()->arrivalLine();
    return content;
}

}  // namespace

RaceRunResult RaceRunner::run(const RaceRunOptions& options) {
    RaceRunResult result;
    eng::HeadlessHost::Options hostOptions;
    hostOptions.pixelWidth = kSurfaceWidth;
    hostOptions.pixelHeight = kSurfaceHeight;
    hostOptions.drawEveryFrame = false;
    hostOptions.assetDirectory = options.assetDirectory;
    eng::HeadlessHost host(hostOptions);
    RaceRunnerApplication app(options);

    const std::clock_t cpuStart = std::clock();
    if (!host.launch(app) || !app.race()) {
        return result;
    }
    result.ran = true;
    const std::clock_t sailingStart = std::clock();
    // The nearest whole frame: a cap of N frame intervals is N frames, not one fewer after rounding.
    const int frameCap = static_cast<int>(std::lround(options.timeCapSeconds / ZConfig::frameFrequency()));
    host.runUntil([&app] { return app.ticker()->finished(); }, frameCap);
    result.frames = static_cast<long>(host.framesRun());
    const std::clock_t sailingEnd = std::clock();
    result.cpuSeconds = static_cast<double>(sailingEnd - cpuStart) / CLOCKS_PER_SEC;
    result.sailingCpuSeconds = static_cast<double>(sailingEnd - sailingStart) / CLOCKS_PER_SEC;
    readRace(app, result);
    if (!options.screenshotPath.empty()) {
        result.screenshotWritten = host.writeScreenshot(options.screenshotPath);
        result.screenshotDrawCalls = host.drawCallsLastFrame();
    }
    if (!options.trackPath.empty()) {
        result.trackWritten = TrackPicture::write(host, options.trackPath, pictureOf(app, result));
    }
    app.endRace();
    return result;
}

std::string RaceRunner::summaryLine(const RaceRunResult& result) {
    if (!result.ran) {
        return "race could not be set up";
    }
    char line[256];
    std::snprintf(line, sizeof line, "%s %s buoys %d/%d ticks %ld cpu %.2f s", result.statusText.c_str(),
                  result.raceTimeText.c_str(), result.buoysRounded, result.buoysInPath, result.ticks,
                  result.cpuSeconds);
    return line;
}

int runHeadlessRace(const RaceRunOptions& options) {
    const RaceRunResult result = RaceRunner::run(options);
    std::printf("%s\n", RaceRunner::summaryLine(result).c_str());
    if (!options.trackPath.empty() && !result.trackWritten) {
        std::fprintf(stderr, "track picture not written: %s\n", options.trackPath.c_str());
    }
    if (!options.screenshotPath.empty()) {
        if (result.screenshotWritten) {
            std::printf("screenshot %s: %d draw calls\n", options.screenshotPath.c_str(), result.screenshotDrawCalls);
        } else {
            std::fprintf(stderr, "screenshot not written: %s\n", options.screenshotPath.c_str());
        }
    }
    return result.ran && result.status == RACE_TERMINATED_WITH_SUCCESS ? 0 : 1;
}
