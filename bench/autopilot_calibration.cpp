// The autopilot's calibration table: every level of every course sailed over seeds 1 to 20, helmed by
// touch drags as a player does, and the same races helmed by setting the command directly. Figures,
// not timings, one row per course and level: the median race time and its share of the course's
// hardest limit (its last level's maximum time), the races finished, the slowest race (a timeout stops
// at the limit), the longest spell below 0.6 m/s after the start, the largest turn one way (and the
// same counted without straight legs ending a turn), and how far the direct command's median lies from
// the touches' (and the largest difference of one race's time between the two). About a minute on one
// core; `--benchmark_filter=Quad` sails one course.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ZConfig.h"
#include "bench/Statistics.h"
#include "engine/Log.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRace.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/RaceRunner.h"

namespace {

constexpr long kFirstSeed = 1;
constexpr long kLastSeed = 20;
constexpr float kSlowSpeed = 0.6f;  // metres per second

struct Sailed {
    std::vector<double> times;      // of the finished races
    std::vector<double> everyTime;  // of every race, seed by seed
    int finished = 0;
    double longestSlowSpell = 0.;
    double largestTurn = 0.;
    double largestStrictTurn = 0.;
};

Sailed sailSeeds(const std::string& course, int level, bool byTouch) {
    Sailed sailed;
    for (long seed = kFirstSeed; seed <= kLastSeed; ++seed) {
        RaceRunOptions options;
        options.course = course;
        options.level = level;
        options.seed = seed;
        options.autopilotByTouch = byTouch;
        const RaceRunResult result = RaceRunner::run(options);
        if (result.ran && result.status == RACE_TERMINATED_WITH_SUCCESS) {
            ++sailed.finished;
            sailed.times.push_back(result.raceSeconds);
        }
        sailed.everyTime.push_back(result.raceSeconds);
        sailed.longestSlowSpell =
            std::max(sailed.longestSlowSpell,
                     result.sailing.longestSpellBelow(kSlowSpeed, ZConfig::updateFrequency()));
        sailed.largestTurn = std::max(sailed.largestTurn, result.sailing.largestOneWayTurnDegrees());
        sailed.largestStrictTurn =
            std::max(sailed.largestStrictTurn, result.sailing.largestOneWayTurnDegrees(false));
    }
    return sailed;
}

void sailLevel(benchmark::State& state, const std::string& course, int level, long hardestLimit) {
    Sailed touch;
    Sailed direct;
    for (auto _ : state) {
        touch = sailSeeds(course, level, true);
        direct = sailSeeds(course, level, false);
    }
    const double touchMedian = bench::median(touch.times);
    const double directMedian = bench::median(direct.times);
    state.counters["median_s"] = touchMedian;
    state.counters["of_hardest_pc"] = 100. * touchMedian / static_cast<double>(hardestLimit);
    state.counters["finished"] = touch.finished;
    state.counters["worst_s"] =
        touch.everyTime.empty() ? 0. : *std::max_element(touch.everyTime.begin(), touch.everyTime.end());
    state.counters["slow_s"] = touch.longestSlowSpell;
    state.counters["turn_deg"] = touch.largestTurn;
    state.counters["turn_strict_deg"] = touch.largestStrictTurn;
    state.counters["direct_median_s"] = directMedian;
    state.counters["direct_vs_touch_pc"] = touchMedian > 0. ? 100. * (directMedian / touchMedian - 1.) : 0.;
    double largestGap = 0.;
    for (std::size_t i = 0; i < touch.everyTime.size() && i < direct.everyTime.size(); ++i) {
        largestGap = std::max(largestGap, std::fabs(direct.everyTime[i] - touch.everyTime[i]));
    }
    state.counters["direct_vs_touch_worst_s"] = largestGap;
    state.counters["direct_finished"] = direct.finished;
    state.counters["direct_slow_s"] = direct.longestSlowSpell;
    state.counters["direct_turn_deg"] = direct.largestTurn;
}

// The maximum time of each level of `course`, read from the course a race sets up.
std::vector<long> levelLimits(const std::string& course) {
    HeadlessRace::Setup setup;
    setup.course = course;
    HeadlessRace game(setup);
    std::vector<long> limits;
    if (game.ready()) {
        for (const ZRaceLevelConfig& config : game.race()->course()->getRaceLevel()->levelConfigs()) {
            limits.push_back(config.maxTime());
        }
    }
    return limits;
}

}  // namespace

int main(int argc, char** argv) {
    // 480 races' worth of the game's own lines would bury the table.
    eng::setLogThreshold(eng::LogPriority::Warning);
    for (const std::string& course : ZCourseRegistry::courseNames()) {
        const std::vector<long> limits = levelLimits(course);
        for (int level = 0; level < static_cast<int>(limits.size()); ++level) {
            benchmark::RegisterBenchmark(("Autopilot/" + course + "/" + std::to_string(level)).c_str(),
                                         [course, level, hardest = limits.back()](benchmark::State& state) {
                                             sailLevel(state, course, level, hardest);
                                         })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
