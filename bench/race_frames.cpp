// Frames along whole races of each course, as the player sees them: the autopilot sails the course by
// touch drags twice in one player's folder (the second race against the first one's ghost), and every
// few frames the race screen (field, helm, race information, minimap, ghost and sailing aid) is walked
// and batched into a null renderer, which counts the draw calls the frame costs but rasterises nothing.
// The same frame is then drawn by the host's software renderer (one sample in eight), whose count must
// be the same: "sw_mismatches" counts the frames where it is not. Figures: draw calls and the
// preparation time (walk and batching only), median and worst frame of the races.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ZConfig.h"
#include "bench/Statistics.h"
#include "engine/HeadlessHost.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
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
    AutopilotHelm helm(pilot, *scene->fieldLayer(), AutopilotHelm::Hands::Touch,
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

BENCHMARK_CAPTURE(BM_RaceFrames, Basic, std::string("Basic"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_RaceFrames, Triangle, std::string("Triangle"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RaceFrames, Quad, std::string("Quad"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_RaceFrames, Olympic, std::string("Olympic"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
