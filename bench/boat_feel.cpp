// How the boat feels, measured on the real Basic field in a steady wind of 6 m/s from the north (the
// race's clock held still, so no wind shift comes): the heading rate under a full helm, the speed on a
// beam reach and how long the boat takes from rest to 95 % of it. Figures, not timings: each is a
// counter of one iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"

namespace {

constexpr float kStep = 0.04f;
constexpr int kStepsPerSecond = 25;

class SteadyWindField {
public:
    SteadyWindField() : m_game(HeadlessRace::Setup{}) { m_game.takeOverTicks(); }
    bool ready() const { return m_game.ready(); }
    b2Body* hull() const { return m_game.race()->boat()->GetBody(); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) m_game.field()->update(kStep);
    }
    void helm(float command) { m_game.field()->setBoatRotation(command); }
    // The boat at rest at `x` metres across the field, halfway up, heading `angle`.
    void placeAtRest(float x, float angle) {
        b2Body* body = hull();
        body->SetTransform(b2Vec2(x, 32.f), angle);
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body->SetAngularVelocity(0.f);
    }

private:
    HeadlessRace m_game;
};

void BM_BoatFeel(benchmark::State& state) {
    double turnRate = 0., beamReach = 0., secondsTo95 = 0.;
    for (auto _ : state) {
        SteadyWindField field;
        if (!field.ready()) {
            state.SkipWithError("the race could not be set up");
            break;
        }
        // Full helm from a beam reach at speed: one second to settle, then two seconds measured.
        field.placeAtRest(-20.f, 0.f);
        field.steps(6 * kStepsPerSecond);
        field.helm(10.f);
        field.steps(kStepsPerSecond);
        const float before = field.hull()->GetAngle();
        field.steps(2 * kStepsPerSecond);
        turnRate = std::fabs(field.hull()->GetAngle() - before) * ZAngles::kRadiansToDegrees / 2.;

        // From rest on a beam reach (heading east, the wind from the north), across the whole field.
        field.helm(0.f);
        field.placeAtRest(-44.f, 0.f);
        std::vector<float> speeds;
        for (int i = 0; i < 25 * kStepsPerSecond && field.hull()->GetPosition().x < 42.f; ++i) {
            field.steps(1);
            speeds.push_back(field.hull()->GetLinearVelocity().Length());
        }
        beamReach = *std::max_element(speeds.begin(), speeds.end());
        const auto reached =
            std::find_if(speeds.begin(), speeds.end(), [&](float v) { return v >= 0.95 * beamReach; });
        secondsTo95 = static_cast<double>(reached - speeds.begin() + 1) * kStep;
    }
    state.counters["full_helm_deg_per_s"] = turnRate;
    state.counters["beam_reach_m_per_s"] = beamReach;
    state.counters["s_to_95pc_speed"] = secondsTo95;
}
BENCHMARK(BM_BoatFeel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
