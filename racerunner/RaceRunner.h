// Runs one complete race headless, as a player would play it: the game launched through ZApplication
// in the headless host on the virtual clock, the real race scene with its field, zoom layer and race
// information, optionally helmed by the autopilot through touch drags; afterwards one result line and,
// if asked, a picture of the boat's track over the map.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"
#include "race/ZReplay.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/SailingLog.h"

// The race (course, level, seed, window, content) as HeadlessRace sets it up, and how to sail it.
struct RaceRunOptions : HeadlessRace::Setup {
    bool autopilot = true;
    // The autopilot's command as a touch drag (a player's way), or set on the field directly.
    bool autopilotByTouch = true;
    std::string trackPath;         // a PNG of the boat's track over the map; empty: none
    std::string screenshotPath;    // a PNG of what the player sees when the run stops; empty: none
    double timeCapSeconds = 400.;  // virtual seconds after which the run gives up
    std::string saveReplayPath;    // the race's replay file; empty: none
    bool traceStates = false;      // keep every step's state hash in the result
};

struct RaceRunResult {
    bool ran = false;  // the race could be set up
    int status = 0;    // ZRaceStatus of the race when the run stopped
    std::string statusText;
    std::string raceTimeText;  // mm:ss.cc
    double raceSeconds = 0.;   // race time with the boat's extra seconds
    int extraSeconds = 0;      // the floating objects' bonus and penalty seconds in it
    int buoysRounded = 0;
    int buoysInPath = 0;
    long ticks = 0;                 // race steps the scene ran
    long frames = 0;                // engine frames the host ran
    double cpuSeconds = 0.;         // the whole run, launching the game included
    double sailingCpuSeconds = 0.;  // the frames run alone
    bool trackWritten = false;
    bool screenshotWritten = false;
    int screenshotDrawCalls = 0;
    std::vector<eng::Vec2> track;  // the boat's position after each frame with race steps, layer points
    SailingLog sailing;            // the boat's speed and heading after each such frame, until the race ends
    ZReplay replay;                // the race as sailed, with its result
    bool replayWritten = false;
    std::string replayError;           // why the replay file was not written
    std::vector<uint64_t> stateTrace;  // with traceStates: each race step's state hash
    int stopExitCode = 0;  // not 0: a signal ended the run before the race did (and nothing was written)
};

namespace eng {
class HeadlessHost;
}
class ZRaceScene;

class RaceRunner {
public:
    static RaceRunResult run(const RaceRunOptions& options);
    // Runs frames until the race of `scene` is over (its race end dialog is up) or `frameCap` frames
    // ran; with `autopilot`, it helms by touch drags, deciding after every frame in which the race
    // stepped, as a player reacts to what they see. Appends the boat's position after each such frame
    // to `track` when given. Whether the race is over.
    static bool sail(eng::HeadlessHost& host, ZRaceScene* scene, bool autopilot, int frameCap,
                     std::vector<eng::Vec2>* track = nullptr, bool byTouch = true,
                     SailingLog* sailing = nullptr);
    // One line: status, race time, buoys rounded of the path, ticks, CPU time.
    static std::string summaryLine(const RaceRunResult& result);
};

// Runs the race, prints its summary line on standard output; 0 when the race ended with success and
// every picture and replay asked for was written.
int runHeadlessRace(const RaceRunOptions& options);
// Sails the replay in `replayPath` again on its course, level and seed (the rest of `options` as for a
// race: window, pictures, content), prints its summary line and whether it is the race the file claims;
// 0 when it is, 1 when it is not or the file cannot be sailed (the line says why).
int runReplay(const std::string& replayPath, RaceRunOptions options);
