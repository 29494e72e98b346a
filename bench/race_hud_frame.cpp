// Preparing real frames of the race screen while the autopilot sails the Basic race by touch drags: the
// sailing field (map, ripples, lines, the boat with its wake, buoys, floating objects in view), the helm
// under the finger and the race information with its minimap, walked and batched into a null renderer,
// which counts the draw calls a frame costs but rasterises nothing. Each iteration is the next frame of
// the race: the game runs its frame first (untimed), then the frame is prepared (timed), text that
// changed rendered anew as a player's frame would. Counters: draw calls and the preparation's median and
// worst over the frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// A race sailed by the autopilot, frame by frame; sailed again from its start once it has ended.
class SailingRace {
public:
    SailingRace() { start(); }
    bool ready() const { return m_game && m_game->ready(); }
    void nextFrame() {
        if (m_game->scene()->isDialogOpen()) start();
        m_game->host().runFrame();
        if (m_game->scene()->steps() != m_stepsSeen) {
            m_stepsSeen = m_game->scene()->steps();
            m_helm->act();
        }
    }

private:
    void start() {
        m_helm.reset();
        m_pilot.reset();
        m_game.reset();
        m_game = std::make_unique<HeadlessRace>(HeadlessRace::Setup{});
        if (!m_game->ready()) return;
        ZRaceScene* scene = m_game->scene();
        m_pilot = std::make_unique<Autopilot>(scene->race(), scene->fieldLayer());
        const eng::Size window = eng::SceneManager::instance().getWinSize();
        m_helm = std::make_unique<AutopilotHelm>(*m_pilot, *scene, AutopilotHelm::Hands::Touch,
                                                 eng::Vec2(window.width / 2.f, window.height * 0.15f));
        m_stepsSeen = scene->steps();
    }

    std::unique_ptr<HeadlessRace> m_game;
    std::unique_ptr<Autopilot> m_pilot;
    std::unique_ptr<AutopilotHelm> m_helm;
    long m_stepsSeen = 0;
};

void BM_RaceHudFramePreparation(benchmark::State& state) {
    SailingRace race;
    if (!race.ready()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    eng::SceneManager& scenes = eng::SceneManager::instance();
    eng::Renderer renderer(nullptr);
    std::vector<double> microseconds;
    std::vector<double> drawCalls;
    for (auto _ : state) {
        race.nextFrame();
        const double spent = bench::microsecondsOf([&] { scenes.drawCurrentScene(renderer); });
        state.SetIterationTime(spent / 1e6);
        microseconds.push_back(spent);
        drawCalls.push_back(renderer.drawCallsLastFrame());
    }
    state.counters["draw_calls_median"] = bench::median(drawCalls);
    state.counters["draw_calls_worst"] = bench::worst(drawCalls);
    state.counters["prep_us_median"] = bench::median(microseconds);
    state.counters["prep_us_worst"] = bench::worst(microseconds);
}
// A minute of the race at 60 frames a second.
BENCHMARK(BM_RaceHudFramePreparation)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
