// The boat's sail setting and keel: pure formulas of the hull dynamics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulation/ZBoat.h"

namespace {

constexpr float kPi = 3.1415927f;

struct DeltaCase {
    const char* name;
    float hullAngle;
    b2Vec2 wind;
    float expectedDelta;
};

class SailAngularDelta : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(SailAngularDelta, SetsTheSailOnTheDownwindSide) {
    const DeltaCase& c = GetParam();
    EXPECT_NEAR(ZBoat::sailAngularDeltaForHull(c.hullAngle, c.wind), c.expectedDelta, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SailAngularDelta,
    ::testing::Values(
        DeltaCase{"head to wind at the start", kPi / 2.f, b2Vec2(0.f, -6.f), -kPi},
        DeltaCase{"dead run: straight aft", 0.f, b2Vec2(6.f, 0.f), kPi},
        DeltaCase{"wind across from starboard", 0.f, b2Vec2(0.f, 6.f), 2.5132742f},
        DeltaCase{"wind across from port", 0.f, b2Vec2(0.f, -6.f), -2.5132742f},
        DeltaCase{"hull turned a full turn is the same hull", 2.f * 6.2831855f, b2Vec2(0.f, 6.f), 2.5132742f},
        DeltaCase{"hull pointing down the map, wind up it", -kPi / 2.f, b2Vec2(0.f, 6.f), kPi},
        // Away from a following wind the sail stands at 0.6π + 0.4|a|.
        DeltaCase{"broad reach", 0.f, b2Vec2(std::cos(1.f), std::sin(1.f)), 0.6f * kPi + 0.4f},
        DeltaCase{"close hauled on the other side", 0.f, b2Vec2(std::cos(-2.5f), std::sin(-2.5f)),
                  -(0.6f * kPi + 1.f)},
        // Near a dead run the sail swings through the centre line smoothly.
        DeltaCase{"just off a dead run", 0.f, b2Vec2(std::cos(0.1f), std::sin(0.1f)),
                  kPi - (kPi - 0.1f) / 2.5f * (1.f - std::pow(std::cos(0.05f), 500.f))},
        DeltaCase{"just off a dead run, other side", 0.f, b2Vec2(std::cos(-0.05f), std::sin(-0.05f)),
                  (kPi - 0.05f) / 2.5f * (1.f - std::pow(std::cos(0.025f), 500.f)) - kPi}));

TEST(SailAngularDeltaSwing, FollowingFactorFallsToZeroNearADeadRun) {
    // The opening from straight aft shrinks by the factor (1 - k): 0.92 at 0.2 rad, 0.46 at 0.1, 0.14 at
    // 0.05.
    const struct {
        float a;
        float factor;
    } cases[] = {{0.2f, 0.92f}, {0.1f, 0.46f}, {0.05f, 0.14f}, {0.f, 0.f}};
    for (const auto& c : cases) {
        const float delta = ZBoat::sailAngularDeltaForHull(0.f, b2Vec2(std::cos(c.a), std::sin(c.a)));
        const float opening = kPi - delta;
        EXPECT_NEAR(opening / ((kPi - c.a) / 2.5f), c.factor, 0.01f) << c.a;
    }
}

TEST(SailAngularDeltaPrecision, OpeningIsFormedInDoubleFromTheSinglePrecisionOperands) {
    // A wind blowing along +x seen from a hull at angle -a gives the relative wind a exactly. For these
    // angles, subtracting |a| from π in single precision before widening moves the result by one bit.
    const struct {
        float a;
        float expectedDelta;
    } cases[] = {
        {-0x1.205adp-3f, -0x1.24f174p+1f},
        {0x1.48e996p-3f, 0x1.17e3b6p+1f},
        {0x1.b9248ep-3f, 0x1.04806p+1f},
        {0x1.3ec5e4p-2f, 0x1.018b4ap+1f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZBoat::sailAngularDeltaForHull(-c.a, b2Vec2(1.f, 0.f)), c.expectedDelta) << c.a;
    }
}

TEST(SailAngularDeltaSwing, NeverJumpsAsTheWindPassesBehind) {
    float previous = ZBoat::sailAngularDeltaForHull(0.f, b2Vec2(std::cos(-0.3f), std::sin(-0.3f)));
    for (float a = -0.3f; a <= 0.3f; a += 0.001f) {
        float delta = ZBoat::sailAngularDeltaForHull(0.f, b2Vec2(std::cos(a), std::sin(a)));
        // Compare as directions: -π and π are the same sail.
        float step = std::remainder(delta - previous, 2.f * kPi);
        EXPECT_LT(std::fabs(step), 0.02f) << a;
        previous = delta;
    }
}

struct KeelCase {
    const char* name;
    float mass;
    b2Vec2 lateralVelocity;
    b2Vec2 expectedImpulse;
};

class KeelImpulse : public ::testing::TestWithParam<KeelCase> {};

TEST_P(KeelImpulse, CancelsSidewaysMotionUpToTheCap) {
    const KeelCase& c = GetParam();
    const b2Vec2 impulse = ZBoat::keelImpulse(c.mass, c.lateralVelocity);
    EXPECT_NEAR(impulse.x, c.expectedImpulse.x, 1e-5f) << c.name;
    EXPECT_NEAR(impulse.y, c.expectedImpulse.y, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeelImpulse,
    ::testing::Values(KeelCase{"at rest", 3.f, b2Vec2(0.f, 0.f), b2Vec2(0.f, 0.f)},
                      KeelCase{"small drift cancelled at once", 2.f, b2Vec2(0.5f, 0.f), b2Vec2(-1.f, 0.f)},
                      KeelCase{"exactly at the cap", 1.f, b2Vec2(0.f, -2.5f), b2Vec2(0.f, 2.5f)},
                      KeelCase{"above the cap scaled to 2.5", 2.f, b2Vec2(3.f, 4.f), b2Vec2(-1.5f, -2.f)},
                      KeelCase{"far above the cap keeps its direction", 10.f, b2Vec2(-6.f, 8.f),
                               b2Vec2(1.5f, -2.f)}));

TEST(KeelImpulseCap, ScaledImpulseHasExactlyTheCapLength) {
    const b2Vec2 impulse = ZBoat::keelImpulse(7.f, b2Vec2(1.3f, -2.9f));
    EXPECT_FLOAT_EQ(impulse.Length(), ZBoat::kMaxLateralImpulse);
}

}  // namespace
