/*
 * Turns the program's arguments into a CommandLine value, or into an error text for the player,
 * and builds the help text. parse() lets getopt_long match each word against kOptions, whose last
 * column gives the Option value that the switch handles. Numbers and sizes pass through the
 * range-checking helpers before they are stored. Once all options are read, a series of tests
 * refuses combinations that make no sense together. The first failure of any kind ends the parse.
 * A new option needs an entry in the enum, the table, the switch and usage().
 */
#include "desktop/CommandLine.h"

#include <getopt.h>

#include <cstdlib>
#include <string>

#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"

namespace {

// kHelp is the letter itself, so -h and --help reach the same case. The rest count up from 1000,
// above any character code, so they cannot clash with a short option or with the '?' that
// getopt_long returns on an error.
enum Option {
    kHelp = 'h',
    kWindow = 1000,
    kFullscreen,
    kDataDir,
    kAssets,
    kSeed,
    kHeadless,
    kFrames,
    kScreenshot,
    kRace,
    kLevel,
    kAutopilot,
    kTrack,
    kCheckAssets,
    kListCourses,
    kCheckCourse,
    kPhysicsDebug,
    kVerbose,
    kSailingAid,
    kSaveReplay,
    kReplay,
    kWatch,
    kServer,
    kName,
};

// The null third column makes getopt_long return the fourth. required_argument guarantees that
// optarg is set in the matching case, which the switch relies on. The row of zeros ends the table
// and must stay last. GNU getopt_long also accepts an unambiguous start of a name, so --head works
// as --headless until another option begins the same way.
const option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"window", required_argument, nullptr, kWindow},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"assets", required_argument, nullptr, kAssets},
    {"seed", required_argument, nullptr, kSeed},
    {"headless", no_argument, nullptr, kHeadless},
    {"frames", required_argument, nullptr, kFrames},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"race", required_argument, nullptr, kRace},
    {"level", required_argument, nullptr, kLevel},
    {"autopilot", no_argument, nullptr, kAutopilot},
    {"track", required_argument, nullptr, kTrack},
    {"check-assets", no_argument, nullptr, kCheckAssets},
    {"list-courses", no_argument, nullptr, kListCourses},
    {"check-course", required_argument, nullptr, kCheckCourse},
    {"physics-debug", no_argument, nullptr, kPhysicsDebug},
    {"verbose", no_argument, nullptr, kVerbose},
    {"sailing-aid", required_argument, nullptr, kSailingAid},
    {"save-replay", required_argument, nullptr, kSaveReplay},
    {"replay", required_argument, nullptr, kReplay},
    {"watch", required_argument, nullptr, kWatch},
    {"server", required_argument, nullptr, kServer},
    {"name", required_argument, nullptr, kName},
    {nullptr, 0, nullptr, 0},
};

// These limits are inclusive and serve both the tests and the error messages, so the two cannot
// drift apart. Each fits a 32-bit int, which the casts in parse() and parseWindowSize() depend on.
constexpr long kMinimumWindowSide = 64;
constexpr long kMaximumWindowSide = 16384;
constexpr long kMaximumFrames = 100'000'000;
constexpr long kMaximumLevel = 99;
constexpr long kMaximumSeed = 0x7fffffffL;

// Accepts a whole decimal number within the limits, both included, and leaves `out` untouched
// otherwise. strtol skips leading spaces and takes a sign, so "+5" is read as 5.
bool parseLong(const char* text, long minimum, long maximum, long& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // end == text means no digits were read, as with "" or "abc"; a character left at end rejects
    // "12x". A number too large for long comes back as LONG_MAX or LONG_MIN, which the range test
    // refuses for any limits that lie inside those two.
    if (end == text || *end != '\0' || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

// The message for a number option out of its range, which it names.
std::string rangeMessage(const char* option, long minimum, long maximum) {
    return std::string(option) + " expects a whole number from " + std::to_string(minimum) + " to " +
           std::to_string(maximum);
}

// Splits at the first small x: "1280x800" gives "1280" and "800". "1280X800" has no x and fails;
// "1280x800x2" fails because "800x2" is not a number.
bool parseWindowSize(const char* text, int& width, int& height) {
    const std::string s(text);
    const auto x = s.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos) return false;
    // The substrings are temporaries that live until the whole condition has been evaluated, so
    // the pointers stay valid during each call.
    if (!parseLong(s.substr(0, x).c_str(), kMinimumWindowSide, kMaximumWindowSide, w) ||
        !parseLong(s.substr(x + 1).c_str(), kMinimumWindowSide, kMaximumWindowSide, h))
        return false;
    // Written only after both sides have passed, so a bad size never leaves one of the two
    // changed.
    width = int(w);
    height = int(h);
    return true;
}

// "Basic, Triangle, …": the registry's courses.
std::string courseList() {
    std::string list;
    for (const std::string& name : ZCourseRegistry::courseNames()) {
        // The separator goes before every name but the first, so an empty registry gives an empty
        // string and no stray comma.
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

}  // namespace

// The course names come from the registry, but the defaults shown, such as 1280x800 and 120
// frames, are plain text here and must be edited along with the values they describe.
std::string CommandLine::usage() {
    return "Usage: brisavel [options]\n"
           "Sail a small boat round a course of buoys against the clock.\n"
           "\n"
           "  -h, --help            show this help\n"
           "      --window WxH      window size in pixels (default 1280x800)\n"
           "      --fullscreen      start full screen\n"
           "      --data-dir DIR    folder for saved data (default: ~/.local/share/brisavel/; when\n"
           "                        headless, a fresh temporary folder: a race sets the course's\n"
           "                        level progress to the level it sails)\n"
           "      --assets DIR      content folder (default: the source tree's assets/)\n"
           "      --seed N          seed of the random generator (default: the time)\n"
           "      --headless        run without a window or sound device, on a virtual clock\n"
           "      --frames N        headless: frames to run (default 120; a race: until it ends)\n"
           "      --screenshot FILE headless: write a PNG of the last frame (of a race too)\n"
           "      --race COURSE     headless: sail one race (" +
           courseList() +
           ", or a map file: my-course.tmx)\n"
           "      --level N         level of the race (default 0)\n"
           "      --autopilot       let the autopilot helm the race\n"
           "      --track FILE      write the map with the boat's track as a PNG\n"
           "      --save-replay FILE\n"
           "                        write the race's replay (its course, seed and helm commands)\n"
           "      --replay FILE     sail a replay again headless and check that it is the race the\n"
           "                        file claims (exit 0) or name the step where it is not (exit 1);\n"
           "                        a player's course is found by its content among the data\n"
           "                        folder's courses, or given with --race my-course.tmx\n"
           "      --watch FILE      watch a replay in the game, with the HUD, then go home\n"
           "      --server URL      the online leaderboard at URL (http://host:port; or\n"
           "                        BRISAVEL_SERVER, or server in brisavel.conf): saved best times\n"
           "                        go to it and the best results show its boards; a headless race\n"
           "                        that ends with success is sent and its answer printed\n"
           "      --name NAME       the name the run is listed under (default Skipper)\n"
           "      --check-assets    load every content file; print each problem; exit 1 if any\n"
           "      --list-courses    print the courses, one a line: name, map, time limits, route,\n"
           "                        status, button picture\n"
           "      --check-course FILE\n"
           "                        read a course map as the game does; print each problem; exit 1\n"
           "                        when it cannot be raced\n"
           "      --physics-debug   draw the physics bodies' outlines over the race field\n"
           "      --verbose         show every log line, traces too (or BRISAVEL_LOG=debug, ...)\n"
           "      --sailing-aid on|off\n"
           "                        show the newcomer's sailing aid in every race, or in none\n"
           "                        (default: as the settings have it; until the first level\n"
           "                        of Basic is passed when the player never chose)\n";
}

// Returns nullopt with `error` set on the first fault; on success `error` is left as it was. A
// repeated option overwrites the earlier one, so --seed 1 --seed 2 keeps 2. --help does not end
// the parse, so a bad option after it still fails.
std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    long number = 0;
    // getopt keeps its position in globals. Starting again at 1 lets parse() be called more than
    // once in a process, and skips the program's name.
    optind = 1;
    // Stops getopt from printing its own messages, as the caller gets the text through `error`.
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, "h", kOptions, nullptr);
        if (c == -1) break;
        switch (c) {
            case kHelp:
                cl.showHelp = true;
                break;
            case kWindow:
                if (!parseWindowSize(optarg, cl.windowWidth, cl.windowHeight)) {
                    error = "--window expects WIDTHxHEIGHT, each from " + std::to_string(kMinimumWindowSide) +
                            " to " + std::to_string(kMaximumWindowSide) + ", for example 1280x800";
                    return std::nullopt;
                }
                break;
            case kFullscreen:
                cl.fullscreen = true;
                break;
            case kDataDir:
                cl.dataDirectory = optarg;
                break;
            case kAssets:
                cl.assetDirectory = optarg;
                break;
            case kSeed:
                if (!parseLong(optarg, 0, kMaximumSeed, number)) {
                    error = rangeMessage("--seed", 0, kMaximumSeed);
                    return std::nullopt;
                }
                cl.seed = number;
                break;
            case kHeadless:
                cl.headless = true;
                break;
            case kFrames:
                // Starts at 1, so zero frames is refused, whereas seed and level may be 0.
                if (!parseLong(optarg, 1, kMaximumFrames, number)) {
                    error = rangeMessage("--frames", 1, kMaximumFrames);
                    return std::nullopt;
                }
                cl.frames = int(number);
                break;
            case kScreenshot:
                cl.screenshotPath = optarg;
                break;
            case kRace:
                cl.raceCourse = optarg;
                break;
            case kLevel:
                if (!parseLong(optarg, 0, kMaximumLevel, number)) {
                    error = rangeMessage("--level", 0, kMaximumLevel);
                    return std::nullopt;
                }
                cl.raceLevel = int(number);
                break;
            case kAutopilot:
                cl.autopilot = true;
                break;
            case kTrack:
                cl.trackPath = optarg;
                break;
            case kSaveReplay:
                cl.saveReplayPath = optarg;
                break;
            case kReplay:
                cl.replayPath = optarg;
                break;
            case kWatch:
                cl.watchPath = optarg;
                break;
            case kServer:
                cl.serverUrl = optarg;
                break;
            case kName:
                cl.playerName = optarg;
                break;
            case kCheckAssets:
                cl.checkAssets = true;
                break;
            case kListCourses:
                cl.listCourses = true;
                break;
            case kCheckCourse:
                cl.checkCoursePath = optarg;
                break;
            case kPhysicsDebug:
                cl.physicsDebug = true;
                break;
            case kVerbose:
                cl.verbose = true;
                break;
            case kSailingAid:
                // Only the exact lower-case words pass; "On" or "1" is an error. Without the
                // option, sailingAid keeps its initial value.
                if (std::string(optarg) != "on" && std::string(optarg) != "off") {
                    error = "--sailing-aid expects on or off";
                    return std::nullopt;
                }
                cl.sailingAid = std::string(optarg) == "on";
                break;
            default:
                // getopt_long returns '?' both for an unknown option and for a missing argument.
                // It has usually moved past the word by then, so argv[optind - 1] is the culprit:
                // --seed as the last word is named itself. Inside a group such as -xh as the first
                // word, optind is still 1, and the test keeps the program's name out of the
                // message.
                error = std::string("unknown or incomplete option: ") + (optind > 1 ? argv[optind - 1] : "?");
                return std::nullopt;
        }
    }
    // Words that are not options remain from optind on. None are accepted, so a forgotten dash is
    // reported instead of ignored.
    if (optind < argc) {
        error = std::string("unexpected argument: ") + argv[optind];
        return std::nullopt;
    }
    // The tests from here on run after the loop, so the order of the options does not matter. An
    // empty value counts as not given. --replay lifts the need for --headless, because there
    // --race only supplies the course's map.
    if (!cl.raceCourse.empty() && !cl.headless && cl.replayPath.empty()) {
        error = "--race runs headless: add --headless";
        return std::nullopt;
    }
    // Without --replay, looking at raceCourse is enough: the test above has already made sure that
    // a race comes with --headless.
    if (!cl.saveReplayPath.empty() && cl.raceCourse.empty()) {
        error = "--save-replay writes a headless race's replay: add --headless --race COURSE";
        return std::nullopt;
    }
    if ((!cl.serverUrl.empty() || !cl.playerName.empty()) && cl.raceCourse.empty()) {
        error = "--server and --name send a headless race's run: add --headless --race COURSE";
        return std::nullopt;
    }
    // The first test that fails picks the message: --watch with --race but no --headless is
    // stopped earlier and told to add --headless, and only then reaches this one.
    if (!cl.watchPath.empty() && (!cl.raceCourse.empty() || !cl.replayPath.empty())) {
        error = "--watch shows a replay in the game: leave out --race and --replay";
        return std::nullopt;
    }
    // A replay is tied to its own course, so a registry name such as Basic is refused here, while
    // --replay with --race my-course.tmx goes through as the way to supply a player's map.
    if (!cl.replayPath.empty() && !cl.raceCourse.empty() && !ZCourseFile::isMapFile(cl.raceCourse)) {
        error = "--replay sails the replay's own course: leave out --race, or give it the course's map file";
        return std::nullopt;
    }
    return cl;
}
