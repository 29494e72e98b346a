// Runs one complete race headless, as a player would play it: the game launched through ZApplication
// in the headless host on the virtual clock, the real race scene with its field, zoom layer and race
// information, optionally helmed by the autopilot through touch drags; afterwards one result line and,
// if asked, a picture of the boat's track over the map.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"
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
// every picture asked for was written.
int runHeadlessRace(const RaceRunOptions& options);
