// Cost of the race tick while the autopilot sails each course: the field's tick at the game's tick
// interval and, inside that same tick, the physics step of the field's own world; then whole headless
// autopilot races.
//
// The step is the time Box2D itself measures around every b2World::Step (its profile, read after each
// tick): the same world, bodies, contacts and caches as the tick around it, with no extra clock or hook
// in the game. Box2D's clock counts whole microseconds; the error of a sample is under one either way
// and averages out over a race's thousands of ticks. The contact listener's calls (the game's buoy,
// line and floating object contacts) happen inside Step and count as step time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ZConfig.h"
#include "engine/Clock.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/RaceRunner.h"
#include "simulation/ZSailingFieldLayer.h"

namespace {

// A race the benchmark ticks itself: the scene's own tick is stopped, and after every field tick the
// autopilot decides and sets its rudder command on the field, as its touch drag would.
class SailedRace {
public:
    SailedRace(const std::string& course, int level, long seed) {
        HeadlessRace::Setup setup;
        setup.course = course;
        setup.level = level;
        setup.seed = seed;
        m_game = std::make_unique<HeadlessRace>(setup);
        if (!m_game->ready()) {
            return;
        }
        m_game->takeOverTicks();
        m_pilot = std::make_unique<Autopilot>(m_game->race(), m_game->field());
        m_helm = std::make_unique<AutopilotHelm>(*m_pilot, *m_game->scene(), AutopilotHelm::Hands::Direct,
                                                 eng::Vec2(0.f, 0.f));
    }

    bool ready() const { return m_helm != nullptr; }
    bool underWay() const {
        const int status = m_game->race()->getRaceStatus();
        return status == RACE_NOT_YET_STARTED || status == RACE_IN_EXECUTION;
    }
    bool finished() const { return m_game->race()->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS; }

    // One tick; adds its time and its world step's time, in seconds.
    void tick(double& tickSeconds, double& stepSeconds) {
        const float dt = ZConfig::updateFrequency();
        m_helm->act();
        eng::Clock::advance(dt);
        ZSailingFieldLayer* field = m_game->field();
        const auto start = std::chrono::steady_clock::now();
        field->update(dt);
        const auto end = std::chrono::steady_clock::now();
        tickSeconds += std::chrono::duration<double>(end - start).count();
        stepSeconds += static_cast<double>(field->world()->GetProfile().step) * 1e-3;
    }

private:
    std::unique_ptr<HeadlessRace> m_game;
    std::unique_ptr<Autopilot> m_pilot;
    std::unique_ptr<AutopilotHelm> m_helm;
};

// Each iteration sails one whole race of the course, from the start until the arrival or the time
// limit; the benchmark's time is that of the race's field ticks alone (setting up the race and the
// autopilot's decisions are left out).
void BM_FieldTickRacing(benchmark::State& state, const std::string& course) {
    constexpr long kSeed = 7;
    const long tickCap = std::lround(400. / ZConfig::updateFrequency());
    long ticks = 0;
    double tickSeconds = 0.;
    double stepSeconds = 0.;
    int finished = 0;
    for (auto _ : state) {
        SailedRace race(course, static_cast<int>(state.range(0)), kSeed);
        if (!race.ready()) {
            state.SkipWithError("the race could not be set up");
            return;
        }
        double raceTickSeconds = 0.;
        long raceTicks = 0;
        for (; race.underWay() && raceTicks < tickCap; ++raceTicks) {
            race.tick(raceTickSeconds, stepSeconds);
        }
        state.SetIterationTime(raceTickSeconds);
        tickSeconds += raceTickSeconds;
        ticks += raceTicks;
        finished += race.finished() ? 1 : 0;
    }
    const double perTick = 1e6 / static_cast<double>(ticks > 0 ? ticks : 1);
    state.counters["ticks_per_race"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    state.counters["tick_us"] = tickSeconds * perTick;
    state.counters["step_us"] = stepSeconds * perTick;
    state.counters["tick_per_step"] = stepSeconds > 0. ? tickSeconds / stepSeconds : 0.;
    state.counters["finished"] = finished;
}

// The argument is the level, counted from 0.
// One benchmark per course of the registry.
const bool kRegistered = [] {
    for (const std::string& course : ZCourseRegistry::courseNames()) {
        benchmark::RegisterBenchmark(("BM_FieldTickRacing/" + course).c_str(), BM_FieldTickRacing, course)
            ->ArgName("level")
            ->Arg(0)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(3);
    }
    return true;
}();

// Whole autopilot races of Basic level 0; with a ghost, every race sails against the ghost that a first
// race (outside the timing) stored in the same data folder.
void autopilotRaces(benchmark::State& state, bool withGhost) {
    RaceRunOptions options;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brisavel-bench-ghost-" + std::to_string(getpid()));
    if (withGhost) {
        std::filesystem::create_directories(folder);
        options.userDataDirectory = folder.string();
        RaceRunner::run(options);
    }
    long ticks = 0;
    double cpu = 0.;
    double sailingCpu = 0.;
    int finished = 0;
    for (auto _ : state) {
        const RaceRunResult result = RaceRunner::run(options);
        ticks += result.ticks;
        cpu += result.cpuSeconds;
        sailingCpu += result.sailingCpuSeconds;
        finished += result.status == RACE_TERMINATED_WITH_SUCCESS ? 1 : 0;
    }
    std::filesystem::remove_all(folder);
    state.counters["ticks_per_race"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    // Per tick on the sailing alone: setting up the field (reading the map and sheets) costs more than
    // all the ticks of a race.
    state.counters["us_per_tick"] = ticks > 0 ? sailingCpu * 1e6 / static_cast<double>(ticks) : 0.;
    state.counters["ticks_per_cpu_s"] = sailingCpu > 0. ? static_cast<double>(ticks) / sailingCpu : 0.;
    state.counters["set_up_ms"] = (cpu - sailingCpu) * 1e3 / static_cast<double>(state.iterations());
    state.counters["finished"] = finished;
}

void BM_AutopilotRaceBasic(benchmark::State& state) {
    autopilotRaces(state, false);
}
BENCHMARK(BM_AutopilotRaceBasic)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutopilotRaceBasicWithGhost(benchmark::State& state) {
    autopilotRaces(state, true);
}
BENCHMARK(BM_AutopilotRaceBasicWithGhost)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
