// Cost of the race tick: one field tick (boat, buoys, lines and three floating objects), the same
// bodies stepped in a bare Box2D world (the physics alone), and a whole headless autopilot race.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessRace.h"
#include "RaceRunner.h"
#include "ZBoat.h"
#include "ZConfig.h"
#include "ZFloatingObject.h"
#include "ZRaceAgainstTime.h"
#include "ZSailingFieldLayer.h"
#include "engine/Clock.h"
#include "engine/PhysicsShapeCache.h"

namespace {

constexpr float kTick = 0.04f;
constexpr size_t kFloatingObjects = 3;

// A race under way, its clock then held still so that the three floating objects stay in the water.
class RunningField {
public:
    RunningField() {
        m_game = std::make_unique<HeadlessRace>(HeadlessRace::Setup{});
        m_ready = m_game->ready();
        if (!m_ready) {
            return;
        }
        m_game->takeOverTicks();
        m_game->race()->startStopWatch();
        for (int i = 0; i < 2000 && liveObjects() < kFloatingObjects; ++i) {
            eng::Clock::advance(kTick);
            m_game->field()->update(kTick);
        }
        m_ready = liveObjects() >= kFloatingObjects;
        // Out of the boat's way, so that none is hit and removed while the benchmark runs.
        float x = -40.f;
        for (ZFloatingObject* object : m_game->field()->floatingObjects()) {
            if (object->body()) {
                object->body()->SetTransform(b2Vec2(x, 60.f), 0.f);
                x += 4.f;
            }
        }
        // Sailing across the wind, rudder a little over: the boat circles, the sail works.
        m_game->race()->boat()->setRotation(0.5f);
    }

    ~RunningField() {
        m_game.reset();
    }

    bool ready() const { return m_ready; }
    void tick() {
        m_game->field()->update(kTick);
        m_game->field()->updateZoomPoint();
    }
    size_t liveObjects() const {
        size_t live = 0;
        for (const ZFloatingObject* object : m_game->field()->floatingObjects()) {
            live += object->body() ? 1 : 0;
        }
        return live;
    }
    b2World* world() const { return m_game->field()->world(); }

private:
    std::unique_ptr<HeadlessRace> m_game;
    bool m_ready = false;
};

void BM_FieldTick(benchmark::State& state) {
    RunningField field;
    if (!field.ready()) {
        state.SkipWithError("the race could not be set up with three floating objects");
        return;
    }
    for (auto _ : state) {
        field.tick();
    }
    state.counters["bodies"] = static_cast<double>(field.world()->GetBodyCount());
    state.counters["floating_objects"] = static_cast<double>(field.liveObjects());
    state.counters["ticks_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FieldTick)->Unit(benchmark::kMicrosecond);

// The same bodies, shapes and joints as the field's world, with nothing but the physics step.
class BareWorld {
public:
    BareWorld() : m_world(b2Vec2(0.f, 0.f)) {
        ZConfig::initConfig();
        eng::PhysicsShapeCache& shapes = eng::PhysicsShapeCache::instance();
        m_ready = shapes.addShapesWithFile("PhysicsBodies.plist");
        m_world.SetAllowSleeping(true);
        m_world.SetContinuousPhysics(true);
        addBorders();
        addBuoy(b2Vec2(0.f, 56.f));
        addBuoy(b2Vec2(0.f, 16.f));
        addLines();
        m_hull = addDynamic("Boat", b2Vec2(0.f, 5.f), 0.1f);
        b2Body* sail = addDynamic("Sail", b2Vec2(0.f, 5.f), 0.f);
        sail->SetFixedRotation(true);
        b2RevoluteJointDef mast;
        mast.Initialize(m_hull, sail, sail->GetPosition());
        m_world.CreateJoint(&mast);
        for (size_t i = 0; i < kFloatingObjects; ++i) {
            addDynamic("floatingObject", b2Vec2(-40.f + 4.f * static_cast<float>(i), 60.f), 0.2f);
        }
    }

    bool ready() const { return m_ready; }
    void tick() {
        // The forces a boat tick applies: drive, drag and turn.
        const b2Vec2 forward = m_hull->GetWorldVector(b2Vec2(1.f, 0.f));
        m_hull->ApplyForce(6.f * forward, m_hull->GetWorldCenter(), true);
        m_hull->ApplyTorque(0.5f, true);
        m_world.Step(kTick, 8, 1);
    }
    int bodies() { return m_world.GetBodyCount(); }

private:
    void addBorders() {
        b2BodyDef def;
        b2Body* border = m_world.CreateBody(&def);
        const b2Vec2 corners[4] = {b2Vec2(-48.f, 0.f), b2Vec2(48.f, 0.f), b2Vec2(48.f, 64.f),
                                   b2Vec2(-48.f, 64.f)};
        for (int i = 0; i < 4; ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
            b2FixtureDef fixture;
            fixture.shape = &edge;
            fixture.restitution = 0.5f;
            border->CreateFixture(&fixture);
        }
    }
    void addBuoy(b2Vec2 at) {
        b2BodyDef mooringDef;
        mooringDef.position = at - b2Vec2(0.4f, 0.f);
        b2Body* mooring = m_world.CreateBody(&mooringDef);
        b2Body* buoy = addDynamic("Buoy", at, 0.2f);
        b2DistanceJointDef joint;
        joint.Initialize(mooring, buoy, mooring->GetWorldCenter(), buoy->GetWorldCenter());
        joint.collideConnected = true;
        joint.length = 0.4f;
        b2LinearStiffness(joint.stiffness, joint.damping, 5.f, 0.25f, mooring, buoy);
        m_world.CreateJoint(&joint);
    }
    void addLines() {
        b2BodyDef def;
        b2Body* lines = m_world.CreateBody(&def);
        for (float y : {9.f, 8.f}) {
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(-18.f, y), b2Vec2(-2.f, y));
            b2FixtureDef fixture;
            fixture.shape = &edge;
            fixture.isSensor = true;
            lines->CreateFixture(&fixture);
        }
        for (float x : {12.f, 13.f}) {
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(x, 10.f), b2Vec2(x, 22.f));
            b2FixtureDef fixture;
            fixture.shape = &edge;
            fixture.isSensor = true;
            lines->CreateFixture(&fixture);
        }
    }
    b2Body* addDynamic(const char* shape, b2Vec2 at, float damping) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        def.linearDamping = damping;
        b2Body* body = m_world.CreateBody(&def);
        eng::PhysicsShapeCache::instance().addFixturesToBody(body, shape);
        return body;
    }

    b2World m_world;
    b2Body* m_hull = nullptr;
    bool m_ready = false;
};

void BM_BareWorldTick(benchmark::State& state) {
    BareWorld world;
    if (!world.ready()) {
        state.SkipWithError("the physics shapes could not be read");
        return;
    }
    for (auto _ : state) {
        world.tick();
    }
    state.counters["bodies"] = world.bodies();
    state.counters["ticks_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareWorldTick)->Unit(benchmark::kMicrosecond);

// Whole autopilot races of Basic level 0; with a ghost, every race sails against the ghost that a first
// race (outside the timing) stored in the same data folder.
void autopilotRaces(benchmark::State& state, bool withGhost) {
    RaceRunOptions options;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("brisavel-bench-ghost-" + std::to_string(getpid()));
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
