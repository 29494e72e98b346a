#include "CommandLine.h"

#include <getopt.h>

#include <cstdlib>

namespace {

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
    kPhysicsDebug,
};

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
    {"physics-debug", no_argument, nullptr, kPhysicsDebug},
    {nullptr, 0, nullptr, 0},
};

bool parseLong(const char* text, long minimum, long maximum, long& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

bool parseWindowSize(const char* text, int& width, int& height) {
    const std::string s(text);
    const auto x = s.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos) return false;
    if (!parseLong(s.substr(0, x).c_str(), 64, 16384, w) || !parseLong(s.substr(x + 1).c_str(), 64, 16384, h))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace

const char* CommandLine::usage() {
    return "Usage: brisavel [options]\n"
           "Sail a small boat round a course of buoys against the clock.\n"
           "\n"
           "  -h, --help            show this help\n"
           "      --window WxH      window size in pixels (default 1280x800)\n"
           "      --fullscreen      start full screen\n"
           "      --data-dir DIR    folder for saved data (default: ~/.local/share/brisavel/)\n"
           "      --assets DIR      content folder (default: the source tree's assets/)\n"
           "      --seed N          seed of the random generator (default: the time)\n"
           "      --headless        run without a window or sound device, on a virtual clock\n"
           "      --frames N        headless: frames to run (default 120; a race: until it ends)\n"
           "      --screenshot FILE headless: write a PNG of the last frame (of a race too)\n"
           "      --race COURSE     headless: sail one race (Basic, Triangle, Quad, Olympic)\n"
           "      --level N         level of the race (default 0)\n"
           "      --autopilot       let the autopilot helm the race\n"
           "      --track FILE      write the map with the boat's track as a PNG\n"
           "      --check-assets    load every content file; print each problem; exit 1 if any\n"
           "      --physics-debug   draw the physics bodies' outlines over the race field\n";
}

std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    long number = 0;
    optind = 1;
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, "h", kOptions, nullptr);
        if (c == -1) break;
        switch (c) {
        case kHelp: cl.showHelp = true; break;
        case kWindow:
            if (!parseWindowSize(optarg, cl.windowWidth, cl.windowHeight)) {
                error = "--window expects WIDTHxHEIGHT, for example 1280x800";
                return std::nullopt;
            }
            break;
        case kFullscreen: cl.fullscreen = true; break;
        case kDataDir: cl.dataDirectory = optarg; break;
        case kAssets: cl.assetDirectory = optarg; break;
        case kSeed:
            if (!parseLong(optarg, 0, 0x7fffffffL, number)) {
                error = "--seed expects a whole number from 0 to 2147483647";
                return std::nullopt;
            }
            cl.seed = number;
            break;
        case kHeadless: cl.headless = true; break;
        case kFrames:
            if (!parseLong(optarg, 1, 100'000'000L, number)) {
                error = "--frames expects a positive whole number";
                return std::nullopt;
            }
            cl.frames = int(number);
            break;
        case kScreenshot: cl.screenshotPath = optarg; break;
        case kRace: cl.raceCourse = optarg; break;
        case kLevel:
            if (!parseLong(optarg, 0, 99, number)) {
                error = "--level expects a level number from 0";
                return std::nullopt;
            }
            cl.raceLevel = int(number);
            break;
        case kAutopilot: cl.autopilot = true; break;
        case kTrack: cl.trackPath = optarg; break;
        case kCheckAssets: cl.checkAssets = true; break;
        case kPhysicsDebug: cl.physicsDebug = true; break;
        default:
            error = std::string("unknown or incomplete option: ") + (optind > 1 ? argv[optind - 1] : "?");
            return std::nullopt;
        }
    }
    if (optind < argc) {
        error = std::string("unexpected argument: ") + argv[optind];
        return std::nullopt;
    }
    if (!cl.raceCourse.empty() && !cl.headless) {
        error = "--race runs headless: add --headless";
        return std::nullopt;
    }
    return cl;
}
