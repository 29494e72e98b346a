/*
 * Sets up a race, runs host frames until it is over or the frame cap is reached, and gathers what
 * happened in a RaceRunResult, which the two entry points turn into printed lines and an exit
 * code. The sailing is done by sail(), whose callback after a frame records the track and the log
 * and lets the helm act. A replay is the same run with course, level, seed and commands taken from
 * the file, after which the replay recorded from the new race is compared with the one read. A
 * nonzero stopExitCode ends either path early and becomes its return value.
 */
#include "racerunner/RaceRunner.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/ZConfig.h"
#include "engine/EngineResources.h"
#include "engine/HeadlessHost.h"
#include "engine/SceneManager.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"
#include "race/ZLines.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZReplayFile.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/TrackPicture.h"
#include "scores/ZStringUtils.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZRaceScene.h"

namespace {

// Over once the race end dialog is up: three seconds after a successful arrival, at once on a timeout.
bool raceIsOver(ZRaceScene* scene) {
    // Status and dialog are both asked: a successful race has its final status before the dialog
    // is up, and going by the status alone would cut off the seconds between.
    const int status = scene->race()->getRaceStatus();
    return scene->isDialogOpen() &&
           (status == RACE_TERMINATED_WITH_SUCCESS || status == RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT);
}

void readRace(ZRaceScene* scene, RaceRunResult& result) {
    ZRaceAgainstTime* race = scene->race();
    result.status = race->getRaceStatus();
    result.statusText = race->getRaceStatusAsString();
    const timeval time = race->raceTime();
    result.raceTimeText = ZStringUtils::timeAsStringMMSScc(time);
    // Whole seconds and microseconds are joined here: 83 s and 450000 us give 83.45.
    result.raceSeconds = static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    result.extraSeconds = race->boat()->getExtraTime();
    // The index of the next buoy serves as the count of those rounded: counting from 0, a next
    // index of 3 means that 0, 1 and 2 are behind.
    result.buoysRounded = race->boat()->getBuoyPassDetector()->nextBuoyIndex();
    result.buoysInPath = static_cast<int>(race->course()->buoys()->size());
    result.ticks = scene->steps();
}

// Needs result.track filled by sail(); the rest is read from the scene's race, which must
// therefore still be there.
TrackPicture::Content pictureOf(ZRaceScene* scene, const RaceRunResult& result) {
    ZRaceAgainstTime* race = scene->race();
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

// The boat after a frame that ran `steps` race steps: the log counts the steps, not the frames.
void logSteps(ZRaceAgainstTime* race, int steps, SailingLog& sailing) {
    // Frames go on after a successful arrival until the dialog opens; leaving them out keeps the
    // log to the time before the start and the race itself.
    const int status = race->getRaceStatus();
    if (status == RACE_NOT_YET_STARTED || status == RACE_IN_EXECUTION) {
        const b2Body* hull = race->boat()->GetBody();
        sailing.record(race->isStopWatchStarted(), hull->GetLinearVelocity().Length(), hull->GetAngle(),
                       steps);
    }
}

// std::clock counts the processor time of the process, so the result has nothing to do with the
// race's virtual seconds.
double cpuSecondsSince(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

// The result is filled in stages, and an early return leaves the later fields at their defaults:
// ran stays false when the setup failed, and a stopped run has its times and status but no replay
// or pictures. The game lives until the return, so the scene, the race and the host can still be
// read and drawn from after the sailing.
RaceRunResult RaceRunner::run(const RaceRunOptions& options) {
    RaceRunResult result;
    const std::clock_t cpuStart = std::clock();
    // Copies just the Setup part of the options, so the trace can be redirected below without
    // touching the caller's options.
    HeadlessRace::Setup setup = options;
    if (options.traceStates) {
        // The race appends to this vector while it steps; result is declared before game and so
        // outlives it. Without traceStates, a trace pointer set by the caller stays in force.
        setup.stateTrace = &result.stateTrace;
    }
    HeadlessRace game(setup);
    if (!game.ready()) {
        return result;
    }
    result.ran = true;
    ZRaceScene* scene = game.scene();
    const std::clock_t sailingStart = std::clock();
    // The nearest whole frame: a cap of N frame intervals is N frames, not one fewer after rounding.
    const int frameCap = static_cast<int>(std::lround(options.timeCapSeconds / ZConfig::frameFrequency()));
    eng::HeadlessHost& host = game.host();
    // The host has already run the frame that put the scene on the stage, so the frames of the
    // sailing are taken as a difference.
    const uint64_t framesBefore = host.framesRun();
    // The returned flag is not needed here, since readRace() takes the race's own status, which
    // tells an unfinished race from an ended one.
    sail(host, scene, options.autopilot, frameCap, &result.track, options.autopilotByTouch, &result.sailing);
    result.frames = static_cast<long>(host.framesRun() - framesBefore);
    result.sailingCpuSeconds = cpuSecondsSince(sailingStart);
    result.cpuSeconds = cpuSecondsSince(cpuStart);
    // Read before the stop check, so that the summary line can tell how far a stopped race came.
    readRace(scene, result);
    result.stopExitCode = host.stopExitCode();
    if (result.stopExitCode != 0) {
        return result;
    }
    // Kept in the result because the race goes away with game at the return, and runReplay()
    // compares it afterwards.
    result.replay = scene->race()->replay();
    if (!options.saveReplayPath.empty()) {
        result.replayWritten = ZReplayFile::write(options.saveReplayPath, result.replay, result.replayError);
    }
    // The track picture below is written with the same host, so the screenshot and its draw call
    // count are taken first.
    if (!options.screenshotPath.empty()) {
        result.screenshotWritten = host.writeScreenshot(options.screenshotPath);
        result.screenshotDrawCalls = host.drawCallsLastFrame();
    }
    if (!options.trackPath.empty()) {
        result.trackWritten = TrackPicture::write(host, options.trackPath, pictureOf(scene, result));
    }
    return result;
}

bool RaceRunner::sail(eng::HeadlessHost& host, ZRaceScene* scene, bool autopilot, int frameCap,
                      std::vector<eng::Vec2>* track, bool byTouch, SailingLog* sailing) {
    std::unique_ptr<Autopilot> pilot;
    // The helm refers to the pilot and is declared after it, so it is destroyed first; its
    // destructor lifts a finger still held on the screen.
    std::unique_ptr<AutopilotHelm> helm;
    if (autopilot) {
        pilot = std::make_unique<Autopilot>(scene->race(), scene->fieldLayer());
        // The finger comes down low in the middle of the screen, so the helm under it leaves the boat
        // (in the middle of the view) in sight.
        const eng::Size window = eng::SceneManager::instance().getWinSize();
        // For a window of 1536 by 1024 the finger comes down at (768, 153.6).
        helm = std::make_unique<AutopilotHelm>(
            *pilot, *scene, byTouch ? AutopilotHelm::Hands::Touch : AutopilotHelm::Hands::Direct,
            eng::Vec2(window.width / 2.f, window.height * 0.15f));
    }
    // Starts from the present count instead of 0, so steps run before this call are not logged as
    // new ones.
    long stepsSeen = scene->steps();
    const bool over = host.runUntil(
        [&] {
            // A frame may run no race step or several. Going from 10 to 12 adds one position to
            // the track, logs 2 steps and makes one decision; a frame without steps skips all
            // three, but the test for the end below still runs.
            if (scene->steps() != stepsSeen) {
                const int ran = static_cast<int>(scene->steps() - stepsSeen);
                stepsSeen = scene->steps();
                if (track) {
                    track->push_back(scene->race()->boat()->getPosition());
                }
                if (sailing) {
                    logSteps(scene->race(), ran, *sailing);
                }
                if (helm) {
                    // Comes after this frame's steps, so the command can act on later steps only.
                    helm->act();
                }
            }
            return raceIsOver(scene);
        },
        frameCap);
    return over;
}

std::string RaceRunner::summaryLine(const RaceRunResult& result) {
    // Without a setup the numbers are still their defaults and would read like those of a real
    // race.
    if (!result.ran) {
        return "race could not be set up";
    }
    char line[256];
    // A text too long for the buffer is cut at 255 characters; snprintf still ends it properly.
    std::snprintf(line, sizeof line, "%s %s buoys %d/%d ticks %ld cpu %.2f s", result.statusText.c_str(),
                  result.raceTimeText.c_str(), result.buoysRounded, result.buoysInPath, result.ticks,
                  result.cpuSeconds);
    return line;
}

namespace {

// Prints the run's summary line and what it wrote; 0 when every picture asked for was written.
int reportRun(const RaceRunOptions& options, const RaceRunResult& result) {
    std::printf("%s\n", RaceRunner::summaryLine(result).c_str());
    // A failed picture does not end the report, so the other one is still told about; failures go
    // to the error stream and leave standard output to the results.
    if (!options.trackPath.empty() && !result.trackWritten) {
        std::fprintf(stderr, "track picture not written: %s\n", options.trackPath.c_str());
    }
    if (!options.screenshotPath.empty()) {
        if (result.screenshotWritten) {
            std::printf("screenshot %s: %d draw calls\n", options.screenshotPath.c_str(),
                        result.screenshotDrawCalls);
        } else {
            std::fprintf(stderr, "screenshot not written: %s\n", options.screenshotPath.c_str());
        }
    }
    // A picture that was not asked for counts as written, so an empty path cannot make the run
    // fail.
    const bool picturesWritten = (options.trackPath.empty() || result.trackWritten) &&
                                 (options.screenshotPath.empty() || result.screenshotWritten);
    return picturesWritten ? 0 : 1;
}

// Whether the replay asked for was written; says so either way.
bool replayWritten(const RaceRunOptions& options, const RaceRunResult& result) {
    // True when no replay was asked for. One asked for without a race gives false and no message,
    // as the summary line already says that the race could not be set up.
    if (options.saveReplayPath.empty() || !result.ran) {
        return options.saveReplayPath.empty();
    }
    if (!result.replayWritten) {
        std::fprintf(stderr, "replay not written: %s: %s\n", options.saveReplayPath.c_str(),
                     result.replayError.c_str());
        return false;
    }
    std::printf("replay %s: %zu helm commands, %llu steps\n", options.saveReplayPath.c_str(),
                result.replay.commands.size(), static_cast<unsigned long long>(result.replay.result.steps));
    return true;
}

}  // namespace

int runHeadlessRace(const RaceRunOptions& options) {
    const RaceRunResult result = RaceRunner::run(options);
    // Returns before reportRun(), which would otherwise complain about pictures that were not
    // attempted.
    if (result.stopExitCode != 0) {
        std::printf("%s, stopped before the race ended\n", RaceRunner::summaryLine(result).c_str());
        return result.stopExitCode;
    }
    // Called ahead of the condition below, so that the summary is printed however the race ended.
    const bool picturesWritten = reportRun(options, result) == 0;
    return result.ran && result.status == RACE_TERMINATED_WITH_SUCCESS && picturesWritten &&
                   replayWritten(options, result)
               ? 0
               : 1;
}

namespace {

// A text as a JSON string.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Quote and backslash are the printable characters JSON requires to be escaped: a"b
        // becomes a\"b.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string statusWord(int status) {
    // Fixed words for programs, separate from the readable status text; a status that is neither
    // ending counts as unfinished.
    switch (status) {
        case RACE_TERMINATED_WITH_SUCCESS:
            return "success";
        case RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT:
            return "timeout";
        default:
            return "unfinished";
    }
}

// The last line of a replay's check, for programs (the leaderboard server): whether the replay sails
// to what it claims, why not, and the course (its name and content hash), level, time in steps and
// status it claims.
int printVerdict(const ZReplay* replay, const std::string& reason) {
    // An empty reason means a match, and both the matches field and the return value follow from
    // it. The replay is null when its file could not be read, and the claimed fields are then left
    // out.
    std::string line = "replay-verdict {\"matches\":" + std::string(reason.empty() ? "true" : "false");
    if (!reason.empty()) line += ",\"reason\":" + jsonString(reason);
    if (replay) {
        // Room for sixteen hex digits and the terminator. The hash goes out as a string, since
        // many JSON readers keep numbers as doubles, which are exact only up to 53 bits.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016" PRIx64, replay->courseHash);
        line += ",\"course\":" + jsonString(replay->courseName) + ",\"course_hash\":\"" + hash + "\"" +
                ",\"level\":" + std::to_string(replay->level) +
                ",\"time_steps\":" + std::to_string(replay->result.timeSteps) +
                ",\"status\":" + jsonString(statusWord(replay->result.status));
    }
    std::printf("%s}\n", line.c_str());
    return reason.empty() ? 0 : 1;
}

// A replay that cannot be sailed: one line for the reader, the verdict for programs.
int refuse(const std::string& replayPath, const ZReplay* replay, const std::string& why) {
    std::printf("replay %s %s\n", replayPath.c_str(), why.c_str());
    // Both callers pass a text that is not empty, so the verdict is a mismatch and the return
    // value 1.
    return printVerdict(replay, why);
}

// The course a replay was sailed on, known by its content, as a race names it: the map file given with
// it (`options.course`), the shipped course of its name, or a map of the data folder's courses; nullopt
// with the reason.
std::optional<std::string> courseOfReplay(const ZReplay& replay, const RaceRunOptions& options,
                                          std::string& why) {
    const std::string changed = " is not the course it was sailed on (its map or record changed)";
    // A map file given by the caller is decisive: if its content does not fit, no other course is
    // tried.
    if (ZCourseFile::isMapFile(options.course)) {
        std::optional<ZCourseRecord> given = ZCourseRegistry::resolve(options.course);
        if (given && ZCourseRegistry::contentHash(*given) == replay.courseHash) {
            return options.course;
        }
        why = options.course + (given ? changed : " gives no course");
        return std::nullopt;
    }
    const ZCourseRecord* shipped = ZCourseRegistry::record(replay.courseName);
    // The name only finds a candidate, and the content hash decides. A shipped course with other
    // content falls through to the data folder, and if that fails too, its existence picks the
    // wording of the reason.
    if (shipped && ZCourseRegistry::contentHash(*shipped) == replay.courseHash) {
        return shipped->name;
    }
    if (!options.userDataDirectory.empty()) {
        const std::string folder =
            (std::filesystem::absolute(options.userDataDirectory) / "courses").string();
        // Searched by content alone, so the name in the replay plays no part here.
        if (const std::optional<ZCourseRecord> player =
                ZCourseRegistry::courseWithContent(folder, replay.courseHash)) {
            return player->tileMapFile;
        }
    }
    why = shipped ? replay.courseName + changed
                  : "no course named \"" + replay.courseName +
                        "\" with its content: give its map with --race FILE.tmx, or keep it in the data "
                        "folder's courses/ (--data-dir)";
    return std::nullopt;
}

}  // namespace

int runReplay(const std::string& replayPath, RaceRunOptions options) {
    std::string error;
    const std::optional<ZReplay> replay = ZReplayFile::read(replayPath, error);
    if (!replay) {
        return refuse(replayPath, nullptr, "refused: " + error);
    }
    std::string why;
    const std::optional<std::string> course = courseOfReplay(*replay, options, why);
    // Reading a map to know the course made engine objects (the map, its tile pictures) before any
    // host exists, and no host would release them: let them go as a host does when it ends.
    eng::releaseEngineResources();
    // Tested only after the release above, so that a refusal lets the engine objects go as well.
    if (!course) {
        return refuse(replayPath, &*replay, "cannot be sailed: " + why);
    }
    // From here it is an ordinary race with the file's values in place of the caller's. The
    // autopilot is switched off because the replay's commands steer the boat. The options were
    // passed by value, so the caller's own stay as they were.
    options.course = *course;
    options.level = replay->level;
    options.raceSeed = replay->raceSeed;
    options.replay = replay;
    options.autopilot = false;
    // Long enough for the race it claims, and for one that a changed command made longer.
    options.timeCapSeconds = std::max(
        options.timeCapSeconds, static_cast<double>(replay->result.steps) * ZConfig::updateFrequency() + 60.);
    const RaceRunResult result = RaceRunner::run(options);
    // Comes before the comparison, as a race cut short has no complete replay to compare. The
    // host's code is returned in place of the verdict's 1.
    if (result.stopExitCode != 0) {
        printVerdict(&*replay, "stopped before the race ended");
        return result.stopExitCode;
    }
    // Kept for the end: with a matching replay this is the return value, so a picture that could
    // not be written gives 1 although the verdict says it matches.
    const int pictures = reportRun(options, result);
    if (!result.ran) {
        return printVerdict(&*replay, "the race could not be set up");
    }
    // Compares the file's claim with the replay that run() recorded from the new race. The
    // optional is tested for presence, so a difference at step 0 counts too.
    const std::optional<uint64_t> differs = replay->firstDifferingStep(result.replay);
    if (differs) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "replay differs from step %llu: it claims %s in %lld steps, sailed %s in %lld steps",
                      static_cast<unsigned long long>(*differs),
                      ZRace::raceStatusText(replay->result.status).c_str(),
                      static_cast<long long>(replay->result.timeSteps), result.statusText.c_str(),
                      static_cast<long long>(result.replay.result.timeSteps));
        std::printf("%s\n", line);
        // The same text serves as the reason, so programs are told what the reader is told.
        return printVerdict(&*replay, line);
    }
    std::printf("replay matches: %s, %s, buoys %d, %llu steps\n", result.statusText.c_str(),
                result.raceTimeText.c_str(), result.buoysRounded,
                static_cast<unsigned long long>(result.replay.result.steps));
    printVerdict(&*replay, "");
    return pictures;
}
