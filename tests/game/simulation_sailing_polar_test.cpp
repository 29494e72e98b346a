// The sailing aid's angles against the boat's real physics: the shipped boat held on each heading to a
// steady wind on the Basic field, its speed measured once it has settled.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/ZAngles.h"
#include "common/RaceFixture.h"
#include "simulation/ZSailingPolar.h"

namespace {

constexpr float kDegree = ZAngles::kPi / 180.f;

class SailingPolarTest : public RaceTest {
protected:
    // The forward speed (m/s) the boat settles at `offWind` radians off the wind, held on that heading
    // for `seconds` from a standstill in the middle of the field, where it meets no border.
    float settledSpeed(float offWind, float seconds = 8.f) {
        const b2Vec2 middle = ZConfig::toMetres(eng::Vec2(0.f, field()->getContentSize().height / 2.f));
        hull()->SetTransform(middle, 0.f);
        hull()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        for (int i = 0; i < static_cast<int>(seconds / ZConfig::updateFrequency()); ++i) {
            const b2Vec2 wind(race()->wind().x, race()->wind().y);
            hull()->SetTransform(hull()->GetPosition(), ZSailingPolar::headingFor(wind, offWind, true));
            hull()->SetAngularVelocity(0.f);
            tick();
        }
        const float speed = b2Dot(hull()->GetLinearVelocity(), hull()->GetWorldVector(b2Vec2(1.f, 0.f)));
        return speed;
    }
};

TEST_F(SailingPolarTest, TheNoGoZoneIsWhereTheMeasuredSpeedFallsUnderATenthOfTheBeamReach) {
    open();
    const float beamReach = settledSpeed(ZAngles::kHalfPi);
    ASSERT_GT(beamReach, 0.5f);
    const float noGo = ZSailingPolar::noGoHalfAngle();
    // A zone a newcomer can point into, and out of which a boat can sail.
    ASSERT_GT(noGo, 5.f * kDegree);
    ASSERT_LT(noGo, 80.f * kDegree);
    EXPECT_LT(settledSpeed(noGo - 2.f * kDegree), ZSailingPolar::kStoppedShare * beamReach);
    EXPECT_GT(settledSpeed(noGo + 2.f * kDegree), ZSailingPolar::kStoppedShare * beamReach);
    EXPECT_LT(settledSpeed(0.f), ZSailingPolar::kStoppedShare * beamReach) << "head to wind";
}

TEST_F(SailingPolarTest, TheDriveFollowsTheMeasuredPolarAndGivesTheBestUpwindAngle) {
    open();
    const float beamReach = settledSpeed(ZAngles::kHalfPi);
    const float driveAbeam = ZSailingPolar::drive(ZAngles::kHalfPi);
    std::map<int, float> measured;
    for (int degrees = 30; degrees <= 180; degrees += 15) {
        const float angle = static_cast<float>(degrees) * kDegree;
        measured[degrees] = settledSpeed(angle) / beamReach;
        EXPECT_NEAR(measured[degrees], ZSailingPolar::drive(angle) / driveAbeam, 0.08f) << degrees << "°";
    }
    // No measured heading gains ground to windward faster than the best upwind angle, within a tenth.
    const float best = ZSailingPolar::bestUpwindAngle();
    const float bestGain = settledSpeed(best) * std::cos(best);
    for (const auto& [degrees, share] : measured) {
        EXPECT_LE(share * beamReach * std::cos(static_cast<float>(degrees) * kDegree), bestGain * 1.1f)
            << degrees;
    }
    EXPECT_GT(best, ZSailingPolar::noGoHalfAngle());
    EXPECT_LT(best, ZAngles::kHalfPi);
}

}  // namespace

namespace {

// Between the no-go zone and the pinching angle the boat settles under 60 % of the speed of its best
// upwind angle; a little further off the wind it keeps more.
TEST_F(SailingPolarTest, BelowThePinchingAngleTheBoatCrawlsAtUnderSixtyPercentOfItsBestUpwindSpeed) {
    open();
    const float pinching = ZSailingPolar::pinchingAngle();
    const float best = ZSailingPolar::bestUpwindAngle();
    EXPECT_GT(pinching, ZSailingPolar::noGoHalfAngle());
    EXPECT_LT(pinching, best);
    const float bestSpeed = settledSpeed(best);
    EXPECT_LT(settledSpeed(pinching - 2.f * kDegree), ZSailingPolar::kPinchingShare * bestSpeed);
    EXPECT_GT(settledSpeed(pinching + 2.f * kDegree), ZSailingPolar::kPinchingShare * bestSpeed);
}

}  // namespace
