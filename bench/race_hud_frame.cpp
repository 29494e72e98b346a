// Preparing one frame of the race screen in the middle of a race: the sailing field (map, ripples,
// lines, the boat with its wake, buoys, floating objects in view), the helm under a finger mid-drag
// and the race information with its minimap, walked and batched into a null renderer, which counts
// the draw calls the frame would cost but rasterises nothing. The counter "draw_calls" is that count.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "app/ZConfig.h"
#include "engine/Clock.h"
#include "engine/HeadlessHost.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "race/ZFloatingObject.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZRaceScene.h"

namespace {

constexpr size_t kFloatingObjects = 3;

// The race scene under way with three floating objects in the water, then held still.
class MidRaceScreen {
public:
    MidRaceScreen() {
        m_game = std::make_unique<HeadlessRace>(HeadlessRace::Setup{});
        if (!m_game->ready()) {
            return;
        }
        m_game->takeOverTicks();
        m_game->race()->startStopWatch();
        for (int i = 0; i < 2000 && liveObjects() < kFloatingObjects; ++i) {
            tick();
        }
        // A finger down steering a little to the right: the boat circles, the helm shows.
        const eng::Vec2 finger(900.f, 300.f);
        eng::HeadlessHost& host = m_game->host();
        host.touchBegan(1, finger);
        host.touchMoved(1, finger + eng::Vec2(40.f, 0.f));
        for (int i = 0; i < 50; ++i) {
            tick();
            host.runFrame();
        }
        // The objects in view beside the boat, clear of its way.
        const b2Vec2 boat = m_game->race()->boat()->GetBody()->GetPosition();
        float x = -6.f;
        for (ZFloatingObject* object : m_game->field()->floatingObjects()) {
            if (object->body()) {
                object->body()->SetTransform(boat + b2Vec2(x, 5.f), 0.f);
                x += 6.f;
            }
        }
        tick();
        host.runFrame();
        m_ready = liveObjects() >= kFloatingObjects;
    }

    ~MidRaceScreen() { m_game.reset(); }

    bool ready() const { return m_ready; }
    size_t liveObjects() const {
        size_t live = 0;
        for (const ZFloatingObject* object : m_game->field()->floatingObjects()) {
            live += object->body() ? 1 : 0;
        }
        return live;
    }

private:
    // One race tick as the scene runs it, the virtual clock moving with it.
    void tick() {
        eng::Clock::advance(ZConfig::updateFrequency());
        m_game->scene()->update(ZConfig::updateFrequency());
    }

    std::unique_ptr<HeadlessRace> m_game;
    bool m_ready = false;
};

void BM_RaceHudFramePreparation(benchmark::State& state) {
    MidRaceScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("the race could not be set up with three floating objects");
        return;
    }
    eng::SceneManager& scenes = eng::SceneManager::instance();
    eng::Renderer renderer(nullptr);
    // The window's own scale, so that the labels keep the glyphs they have.
    renderer.setViewport(scenes.getViewportInPixels(), scenes.getWinSize());
    for (auto _ : state) {
        scenes.drawCurrentScene(renderer);
    }
    state.counters["draw_calls"] = renderer.drawCallsLastFrame();
    state.counters["floating_objects"] = static_cast<double>(screen.liveObjects());
}
BENCHMARK(BM_RaceHudFramePreparation)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
