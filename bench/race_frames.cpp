// Frames along whole races of each course, as the player sees them: the autopilot sails the course by
// touch drags twice in one player's folder (the second race against the first one's ghost), and every
// few frames the race screen (field, helm, race information, minimap, ghost and sailing aid) is walked
// and batched into a null renderer, which counts the draw calls the frame costs but rasterises nothing.
// The same frame is then drawn by the host's software renderer (one sample in eight), whose count must
// be the same: "sw_mismatches" counts the frames where it is not. Figures: draw calls and the
// preparation time (walk and batching only), median and worst frame of the races.
// BM_SoftwareRaceFrames draws frames of the Basic race with the software renderer at a laptop's and a
// phone's window size, each beside one opaque copy of a window-sized texture on the same renderer (what
// the machine takes to fill the window once): both median and worst, and their ratio, in the thread's CPU
// time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ZConfig.h"
#include "bench/FullWindowCopy.h"
#include "bench/Statistics.h"
#include "engine/HeadlessHost.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZRaceScene.h"

namespace {

constexpr int kSampleEvery = 7;  // frames; not a divisor of the tick cadence, so samples fall on every phase
constexpr int kSoftwareEvery = 8;  // samples; rasterising every one would make a race last half a minute
constexpr double kTimeCapSeconds = 400.;

struct Samples {
    std::vector<double> drawCalls;
    std::vector<double> microseconds;
    int softwareFrames = 0;
    int mismatches = 0;
};

void sample(eng::HeadlessHost& host, eng::Renderer& null, Samples& samples) {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    const auto start = std::chrono::steady_clock::now();
    scenes.drawCurrentScene(null);
    const auto stop = std::chrono::steady_clock::now();
    samples.microseconds.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    samples.drawCalls.push_back(null.drawCallsLastFrame());
    if (samples.drawCalls.size() % kSoftwareEvery != 1) {
        return;
    }
    ++samples.softwareFrames;
    scenes.drawCurrentScene(host.renderer());
    samples.mismatches += host.renderer().drawCallsLastFrame() != null.drawCallsLastFrame() ? 1 : 0;
}

// Sails a race to its end (the race end dialog up), sampling frames on the way.
void sailAndSample(const HeadlessRace::Setup& setup, Samples& samples) {
    HeadlessRace game(setup);
    if (!game.ready()) {
        return;
    }
    ZRaceScene* scene = game.scene();
    eng::HeadlessHost& host = game.host();
    Autopilot pilot(scene->race(), scene->fieldLayer());
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    AutopilotHelm helm(pilot, *scene, AutopilotHelm::Hands::Touch,
                       eng::Vec2(window.width / 2.f, window.height * 0.15f));
    eng::Renderer null(nullptr);
    const long frameCap = static_cast<long>(kTimeCapSeconds / ZConfig::frameFrequency());
    long stepsSeen = scene->steps();
    for (long frame = 0; frame < frameCap && !scene->isDialogOpen(); ++frame) {
        host.runFrame();
        if (scene->steps() != stepsSeen) {
            stepsSeen = scene->steps();
            helm.act();
        }
        if (frame % kSampleEvery == 0) {
            sample(host, null, samples);
        }
    }
}

// Two races of `course` in one player's folder: the second sails against the first one's ghost.
Samples sailTwice(const std::string& course) {
    Samples samples;
    std::string folder = (std::filesystem::temp_directory_path() / "brisavel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        return samples;
    }
    HeadlessRace::Setup setup;
    setup.course = course;
    setup.userDataDirectory = folder;
    sailAndSample(setup, samples);
    sailAndSample(setup, samples);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return samples;
}

void BM_RaceFrames(benchmark::State& state, const std::string& course) {
    Samples samples;
    for (auto _ : state) {
        samples = sailTwice(course);
    }
    if (samples.drawCalls.empty()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    state.counters["frames"] = static_cast<double>(samples.drawCalls.size());
    state.counters["draw_calls_median"] = bench::median(samples.drawCalls);
    state.counters["draw_calls_worst"] = bench::worst(samples.drawCalls);
    state.counters["prep_us_median"] = bench::median(samples.microseconds);
    state.counters["prep_us_worst"] = bench::worst(samples.microseconds);
    state.counters["sw_frames"] = samples.softwareFrames;
    state.counters["sw_mismatches"] = samples.mismatches;
}

constexpr double kSoftwareSeconds =
    60.;  // of the race sampled: a whole race at the phone's size lasts minutes

// The first minute of a Basic race sailed by the autopilot at `width` x `height` pixels; every
// kSampleEvery frames the frame is drawn by the software renderer and then the floor, one after the other.
void BM_SoftwareRaceFrames(benchmark::State& state) {
    std::vector<double> frames;
    std::vector<double> floors;
    for (auto _ : state) {
        HeadlessRace::Setup setup;
        setup.pixelWidth = static_cast<int>(state.range(0));
        setup.pixelHeight = static_cast<int>(state.range(1));
        HeadlessRace game(setup);
        if (!game.ready()) {
            break;
        }
        ZRaceScene* scene = game.scene();
        eng::HeadlessHost& host = game.host();
        bench::FullWindowCopy floor(host.renderer().sdl());
        if (!floor.ready()) {
            break;
        }
        Autopilot pilot(scene->race(), scene->fieldLayer());
        const eng::Size window = eng::SceneManager::instance().getWinSize();
        AutopilotHelm helm(pilot, *scene, AutopilotHelm::Hands::Touch,
                           eng::Vec2(window.width / 2.f, window.height * 0.15f));
        eng::SceneManager& scenes = eng::SceneManager::instance();
        const long frameCap = static_cast<long>(kSoftwareSeconds / ZConfig::frameFrequency());
        long stepsSeen = scene->steps();
        for (long frame = 0; frame < frameCap && !scene->isDialogOpen(); ++frame) {
            host.runFrame();
            if (scene->steps() != stepsSeen) {
                stepsSeen = scene->steps();
                helm.act();
            }
            if (frame % kSampleEvery == 0) {
                frames.push_back(bench::cpuMicrosecondsOf([&] { scenes.drawCurrentScene(host.renderer()); }));
                floors.push_back(bench::cpuMicrosecondsOf([&] { floor.draw(); }));
            }
        }
    }
    if (frames.empty()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["sw_us_median"] = bench::median(frames);
    state.counters["sw_us_worst"] = bench::worst(frames);
    state.counters["floor_us_median"] = bench::median(floors);
    state.counters["floor_us_worst"] = bench::worst(floors);
    state.counters["ratio_median"] = bench::median(frames) / bench::median(floors);
}

BENCHMARK(BM_SoftwareRaceFrames)
    ->Args({1280, 800})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One benchmark per course of the registry.
const bool kRegistered = [] {
    for (const std::string& course : ZCourseRegistry::courseNames()) {
        benchmark::RegisterBenchmark(("BM_RaceFrames/" + course).c_str(), BM_RaceFrames, course)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
