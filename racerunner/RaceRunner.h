// Runs one complete race headless: the real sailing field on the shipped map, shapes and sheets, in the
// headless host on the virtual clock, ticked every race tick; optionally steered by the autopilot and
// drawn as a track over the map.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

struct RaceRunOptions {
    std::string course = "Basic";  // "Basic", "Triangle", "Quad" or "Olympic"
    int level = 0;                 // counted from 0
    long seed = 7;                 // for srand48
    bool autopilot = true;
    std::string trackPath;         // a PNG of the boat's track over the map; empty: none
    std::string screenshotPath;    // a PNG of the field as the player sees it when the run stops; empty: none
    double timeCapSeconds = 400.;  // virtual seconds after which the run gives up
    std::string assetDirectory;    // empty: the build's asset folder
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
    long ticks = 0;
    long frames = 0;                // engine frames the host ran
    double cpuSeconds = 0.;         // the whole run, setting up the field included
    double sailingCpuSeconds = 0.;  // the frames run alone
    bool trackWritten = false;
    bool screenshotWritten = false;
    int screenshotDrawCalls = 0;
    std::vector<eng::Vec2> track;  // the boat's position at every tick, layer points
};

class RaceRunner {
public:
    static RaceRunResult run(const RaceRunOptions& options);
    // One line: status, race time, buoys rounded of the path, ticks, CPU time.
    static std::string summaryLine(const RaceRunResult& result);
};

// Runs the race, prints its summary line on standard output; 0 when the race ended with success.
int runHeadlessRace(const RaceRunOptions& options);
