// The program's options, parsed GNU-style (see --help).
#pragma once

#include <optional>
#include <string>

struct CommandLine {
    int windowWidth = 1280;
    int windowHeight = 800;
    bool fullscreen = false;
    std::string dataDirectory;
    std::string assetDirectory;
    std::optional<long> seed;

    bool headless = false;
    std::optional<int> frames;  // headless: 120 for a plain run; a race runs until it ends
    std::string screenshotPath;

    std::string raceCourse;
    int raceLevel = 0;
    bool autopilot = false;
    std::string trackPath;
    std::string saveReplayPath;  // a race's replay file
    std::string replayPath;      // a replay to sail again and check
    std::string watchPath;       // a replay to watch in the game (in the window, or headless)
    std::string serverUrl;       // the online leaderboard a successful race is sent to
    std::string playerName;      // the name it is listed under

    bool checkAssets = false;
    bool listCourses = false;
    std::string checkCoursePath;
    bool physicsDebug = false;
    std::optional<bool> sailingAid;  // absent: the player's progress decides
    bool verbose = false;            // the terminal shows every log line
    bool showHelp = false;

    // Parses argv; on a bad option writes the reason to `error` and returns nullopt.
    static std::optional<CommandLine> parse(int argc, char** argv, std::string& error);
    static std::string usage();
};
