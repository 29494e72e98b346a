// The wind force on the sail: the coefficient table, the force's direction, the picture chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "simulation/ZSail.h"

namespace {

// Float values, because the angles under test are floats too; kTwoPi is the full turn at which the
// expected force comes back to 0.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// One angle with the force expected there. Dividing that force by 6 gives the coefficient: 24
// stands for 4, 9 for 1.5 and 12 for 2.
struct ForceCase {
    const char* name;
    float angle;
    float expectedForce;  // with wind strength 6
};

class SailForceTable : public ::testing::TestWithParam<ForceCase> {};

TEST_P(SailForceTable, GivesTheInterpolatedCoefficientTimesTheStrength) {
    const ForceCase& c = GetParam();
    // The tolerance leaves room for float rounding in the interpolation; the name tells which row
    // failed.
    EXPECT_NEAR(ZSail::windForceOnTheSail(c.angle, 6.f), c.expectedForce, 1e-4f) << c.name;
}

// The rows hold each corner of the curve and a point halfway along each slope. Between the first
// peak's end (4) and square (1.5) the middle is 2.75, and 2.75 * 6 = 16.5. The last four rows
// cover input outside one turn: finite angles wrap, so -pi/16 reads as 31*pi/16 and gives 12,
// while NaN and infinity give 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, SailForceTable,
    ::testing::Values(
        ForceCase{"along the wind", 0.f, 0.f}, ForceCase{"halfway to the first peak", kPi / 16.f, 12.f},
        ForceCase{"first peak starts", 0.39269909f, 24.f},
        ForceCase{"between the peaks", 3.f * kPi / 16.f, 24.f},
        ForceCase{"first peak ends", 0.78539819f, 24.f},
        ForceCase{"falling to square", 3.f * kPi / 8.f, 16.5f}, ForceCase{"square", 1.5707964f, 9.f},
        ForceCase{"square plateau", kPi, 9.f}, ForceCase{"square on the other side", 4.712389f, 9.f},
        ForceCase{"rising again", 13.f * kPi / 8.f, 16.5f}, ForceCase{"second peak", 5.4977875f, 24.f},
        ForceCase{"second peak ends", 5.8904862f, 24.f},
        ForceCase{"halfway to the full turn", 31.f * kPi / 16.f, 12.f}, ForceCase{"full turn", kTwoPi, 0.f},
        ForceCase{"not a number counts as along the wind", std::numeric_limits<float>::quiet_NaN(), 0.f},
        ForceCase{"a turn too far is the same angle", kTwoPi + kPi / 16.f, 12.f},
        ForceCase{"below zero is the same angle a turn up", -kPi / 16.f, 12.f},
        ForceCase{"infinity catches nothing", std::numeric_limits<float>::infinity(), 0.f}));

// The angle stays at pi/4, where the coefficient is 4, so strength 9.5 must give 38 and no wind
// must give no force.
TEST(SailForce, IsProportionalToTheWindStrength) {
    for (float strength : {0.f, 1.f, 6.f, 9.5f}) {
        EXPECT_NEAR(ZSail::windForceOnTheSail(kPi / 4.f, strength), 4.f * strength, 1e-4f) << strength;
    }
}

TEST(SailForce, IsSymmetricAboutTheWind) {
    // The samples run from 0.05 to about 3.05, each compared with its mirror image. The looser
    // tolerance is needed because the steepest slope gains 24 within 0.39 rad, which magnifies the
    // rounding in kTwoPi - a.
    for (float a = 0.05f; a < kPi; a += 0.1f) {
        EXPECT_NEAR(ZSail::windForceOnTheSail(a, 6.f), ZSail::windForceOnTheSail(kTwoPi - a, 6.f), 1e-3f)
            << a;
    }
}

struct PictureCase {
    float value;
    const char* frame;
};

class SailPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SailPicture, EachHalfUnitSelectsTheNextFrame) {
    EXPECT_EQ(ZSail::sailSpriteName(GetParam().value), GetParam().frame) << GetParam().value;
}

// The values sit on and just under the half-unit limits. 4.682 lies in the tenth half unit, index
// 9, hence Sail_05_5. From 19 upwards the last frame stays, also for NaN and plus infinity;
// anything below zero gets the first.
INSTANTIATE_TEST_SUITE_P(
    Values, SailPicture,
    ::testing::Values(PictureCase{0.f, "Sail_01_0.png"}, PictureCase{0.49f, "Sail_01_0.png"},
                      PictureCase{0.5f, "Sail_01_5.png"}, PictureCase{0.99f, "Sail_01_5.png"},
                      PictureCase{1.f, "Sail_02_0.png"}, PictureCase{4.682f, "Sail_05_5.png"},
                      PictureCase{9.9875f, "Sail_10_5.png"}, PictureCase{18.99f, "Sail_19_5.png"},
                      PictureCase{19.f, "Sail_20_0.png"}, PictureCase{24.f, "Sail_20_0.png"},
                      PictureCase{std::numeric_limits<float>::quiet_NaN(), "Sail_20_0.png"},
                      PictureCase{std::numeric_limits<float>::infinity(), "Sail_20_0.png"},
                      PictureCase{-3.f, "Sail_01_0.png"},
                      PictureCase{-std::numeric_limits<float>::infinity(), "Sail_01_0.png"}));

TEST(SailPicture, NamesAllThirtyNineFramesInOrder) {
    std::string previous;
    for (int i = 0; i < ZSail::kFrameCount; ++i) {
        // Adding 0.25 probes the middle of each half unit, away from the limits where rounding
        // could choose the neighbour.
        const std::string& name = ZSail::sailSpriteName(0.5f * static_cast<float>(i) + 0.25f);
        char expected[32];
        // Two indices share each number, the even one ending in 0 and the odd one in 5: index 37
        // gives 1 + 18 = 19 and so Sail_19_5.png.
        std::snprintf(expected, sizeof expected, "Sail_%02d_%s.png", 1 + i / 2, i % 2 ? "5" : "0");
        EXPECT_EQ(name, expected);
        EXPECT_NE(name, previous);
        previous = name;
    }
}

struct DirectionCase {
    const char* name;
    float sailAngle;
    b2Vec2 wind;
    float expectedAngleToWind;
    float expectedDirection;
};

class SailForceDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(SailForceDirection, IsTheNormalOfTheSailThatPointsDownwind) {
    const DirectionCase& c = GetParam();
    // This is the sail's angle minus the wind's, brought into one turn: a sail at 0 in a wind at
    // -pi/2 gives pi/2.
    const float a = ZSail::angleToWind(c.sailAngle, c.wind);
    EXPECT_NEAR(a, c.expectedAngleToWind, 1e-5f) << c.name;
    // The sail's own angle is not passed; wind angle plus a gives it back, up to a full turn.
    const float d = ZSail::forceDirection(std::atan2(c.wind.y, c.wind.x), a);
    // Cosine and sine are compared instead of the angles, so directions a full turn apart count as
    // equal. Both are needed, as the cosine alone cannot tell an angle from its negative.
    EXPECT_NEAR(std::cos(d), std::cos(c.expectedDirection), 1e-5f) << c.name;
    EXPECT_NEAR(std::sin(d), std::sin(c.expectedDirection), 1e-5f) << c.name;
    // The force never points upwind.
    EXPECT_GE(std::cos(d) * c.wind.x + std::sin(d) * c.wind.y, -1e-4f) << c.name;
}

// For a below pi the force is the sail's angle minus a quarter turn, above pi it is plus a quarter
// turn. A sail lying along the wind has both normals square to it, and that row fixes the choice
// at -pi/2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SailForceDirection,
    ::testing::Values(
        DirectionCase{"square sail, wind down the map", 0.f, b2Vec2(0.f, -6.f), kPi / 2.f, -kPi / 2.f},
        DirectionCase{"sail at 2 rad, wind down the map", 2.f, b2Vec2(0.f, -6.f), 3.5707965f, 3.5707965f},
        DirectionCase{"sail along a wind to +x", 0.f, b2Vec2(6.f, 0.f), 0.f, -kPi / 2.f},
        DirectionCase{"sail a quarter turn below the wind", -kPi / 4.f, b2Vec2(6.f, 0.f), 7.f * kPi / 4.f,
                      kPi / 4.f},
        DirectionCase{"negative remainder is brought into one turn", -1.f, b2Vec2(1.f, 0.f), kTwoPi - 1.f,
                      kTwoPi - 1.f + kPi / 2.f}));

}  // namespace
