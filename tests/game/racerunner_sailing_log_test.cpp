// The figures a race's sailing log gives: the longest slow spell after the start and the largest turn
// one way, on made-up logs whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/ZAngles.h"
#include "racerunner/SailingLog.h"

namespace {

constexpr double kStep = 0.04;

// Headings in degrees, any range, as the hull reports them.
SailingLog turning(const std::vector<float>& degrees) {
    SailingLog log;
    for (float heading : degrees) {
        log.record(true, 3.f, heading / ZAngles::kRadiansToDegrees);
    }
    return log;
}

// From `from` to `to` degrees in even steps of at most 5°, `from` left out.
void turn(std::vector<float>& headings, float from, float to) {
    const int steps = static_cast<int>(std::ceil(std::fabs(to - from) / 5.f));
    for (int i = 1; i <= steps; ++i) {
        headings.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
    }
}

struct TurnCase {
    const char* name;
    std::vector<float> headings;
    double degrees;        // a straight leg ending a turn
    double strictDegrees;  // only a turn back ending one
};

std::vector<float> path(float start, const std::vector<float>& ends) {
    std::vector<float> headings{start};
    for (float end : ends) {
        turn(headings, headings.back(), end);
    }
    return headings;
}

// `first`, then `steps` steps on its last heading, then `second` from there.
std::vector<float> withStraightLeg(std::vector<float> first, int steps, const std::vector<float>& ends) {
    first.insert(first.end(), static_cast<size_t>(steps), first.back());
    for (float end : ends) {
        turn(first, first.back(), end);
    }
    return first;
}

class OneWayTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(OneWayTurn, IsTheLargestHeadingChangeWithoutTurningBack) {
    const SailingLog log = turning(GetParam().headings);
    EXPECT_NEAR(log.largestOneWayTurnDegrees(), GetParam().degrees, 0.01) << GetParam().name;
    EXPECT_NEAR(log.largestOneWayTurnDegrees(false), GetParam().strictDegrees, 0.01) << GetParam().name;
}

// Headings wrapped into (−180°, 180°] as Box2D's angle of a body that turned would not be, but a
// reader of any other source may be.
std::vector<float> wrapped(std::vector<float> headings) {
    for (float& h : headings) {
        h = std::remainder(h, 360.f);
    }
    return headings;
}

constexpr int kSteady = SailingLog::kSteadySteps;

INSTANTIATE_TEST_SUITE_P(
    Logs, OneWayTurn,
    testing::Values(TurnCase{"a straight course", {90.f, 90.f, 90.f}, 0., 0.},
                    // The hull's jitter (within the tolerance of a degree) is no turn, a correction is.
                    TurnCase{"jitter either side", {90.f, 90.5f, 89.6f, 90.4f, 89.7f, 90.f}, 0., 0.},
                    TurnCase{"corrections either side", {90.f, 93.f, 88.f, 92.f, 87.f, 90.f}, 5., 5.},
                    TurnCase{"a full circle left", path(0.f, {360.f}), 360., 360.},
                    TurnCase{"a loop and a half right", path(10.f, {-530.f}), 540., 540.},
                    TurnCase{"left, back, further left", path(0.f, {200.f, 110.f, 360.f}), 250., 250.},
                    // Coming back by less than the tolerance does not split a loop in two; by more does.
                    TurnCase{"a loop with a jitter in it", path(0.f, {180.f, 179.5f, 356.f}), 356., 356.},
                    TurnCase{"a loop with a check in it", path(0.f, {180.f, 176.f, 356.f}), 180., 180.},
                    TurnCase{"a loop through the wrap of the angle", wrapped(path(150.f, {550.f})), 400.,
                             400.},
                    TurnCase{"tacks of 90° each way", path(45.f, {135.f, 45.f, 135.f, 45.f}), 90., 90.},
                    // Two roundings the same way with a straight leg between are two turns; a pause
                    // shorter than the leg is not.
                    TurnCase{"two roundings and a leg",
                             withStraightLeg(path(90.f, {270.f}), kSteady, {450.f}), 180., 360.},
                    TurnCase{"a loop with a pause",
                             withStraightLeg(path(90.f, {270.f}), kSteady - 2, {450.f}), 360., 360.}));

TEST(SlowSpell, CountsOnlyAfterTheStartAndTheLongestRun) {
    SailingLog log;
    const auto steps = [&](int count, bool started, float speed) {
        for (int i = 0; i < count; ++i) log.record(started, speed, 0.f);
    };
    steps(100, false, 0.f);  // at rest before the start line: not counted
    steps(10, true, 2.f);
    steps(20, true, 0.5f);
    steps(5, true, 2.f);
    steps(30, true, 0.59f);
    steps(1, true, 0.6f);  // at the threshold is not below it
    steps(12, true, 0.1f);
    EXPECT_NEAR(log.longestSpellBelow(0.6f, kStep), 30 * kStep, 1e-9);
    EXPECT_NEAR(log.longestSpellBelow(0.55f, kStep), 20 * kStep, 1e-9);
    EXPECT_EQ(log.size(), 178u);
}

TEST(SlowSpell, ASpellThatLastsToTheEndCounts) {
    SailingLog log;
    for (int i = 0; i < 50; ++i) log.record(true, i < 10 ? 3.f : 0.2f, 0.f);
    EXPECT_NEAR(log.longestSpellBelow(0.6f, kStep), 40 * kStep, 1e-9);
}

// A frame that ran two steps gives one sample standing for both: the spell counts the steps.
TEST(SlowSpell, CountsTheStepsEachSampleStandsFor) {
    SailingLog log;
    for (int i = 0; i < 10; ++i) log.record(true, 3.f, 0.f);
    for (int i = 0; i < 16; ++i) log.record(true, 0.2f, 0.f, i % 4 == 3 ? 2 : 1);
    log.record(true, 3.f, 0.f, 2);
    EXPECT_NEAR(log.longestSpellBelow(0.6f, kStep), 20 * kStep, 1e-9);
}

TEST(SailingLogFigures, AnEmptyLogHasNone) {
    const SailingLog log;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.longestSpellBelow(0.6f, kStep), 0.);
    EXPECT_EQ(log.largestOneWayTurnDegrees(), 0.);
}

}  // namespace
