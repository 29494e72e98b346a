/*
 * Poses a hull in a unit wind, asks ZBoat for the sail's trim and ZSail for the force's direction
 * and size, and keeps the part of that force that acts along the hull. The angle queries don't
 * solve for their answers: they call drive() at evenly spaced headings from head to wind outwards.
 * Nothing is stored between calls, so each query repeats its scan, and pinchingAngle() runs
 * bestUpwindAngle() first.
 */
#include "simulation/ZSailingPolar.h"

#include <cmath>

#include "app/ZAngles.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSail.h"

namespace {
// The scans step through the half turn in this many parts (a twentieth of a degree).
constexpr int kScanSteps = 3600;
// The wind of the polar: blowing towards +x, so a hull heading −x is head to wind.
const b2Vec2 kUnitWind(1.f, 0.f);

float scanAngle(int step) {
    return ZAngles::kPi * static_cast<float>(step) / static_cast<float>(kScanSteps);
}
}  // namespace

// atan2 gives where the wind blows to, so half a turn is added to face it. For wind (1, 0) and
// offWind π/2, starboard gives π − π/2 = π/2. The result is not wrapped into one turn.
float ZSailingPolar::headingFor(b2Vec2 wind, float offWind, bool starboard) {
    const float intoWind = std::atan2(wind.y, wind.x) + ZAngles::kPi;
    return starboard ? intoWind - offWind : intoWind + offWind;
}

float ZSailingPolar::offWind(float hullAngle, b2Vec2 wind) {
    const float intoWind = std::atan2(wind.y, wind.x) + ZAngles::kPi;
    // Folds the difference into [−π, π] before the sign is dropped: 340° becomes −20°, so 20° off
    // the wind.
    const float a = std::remainder(hullAngle - intoWind, ZAngles::kTwoPi);
    return std::fabs(a);
}

float ZSailingPolar::drive(float offWind) {
    const float hull = headingFor(kUnitWind, offWind, true);
    const float sail = hull + ZBoat::sailAngularDeltaForHull(hull, kUnitWind);
    const float toWind = ZSail::angleToWind(sail, kUnitWind);
    const float direction = ZSail::forceDirection(0.f, toWind);
    const float force = ZSail::windForceOnTheSail(toWind, 1.f);
    return force * std::cos(direction - hull) * ZBoat::kDriveEfficiency;
}

float ZSailingPolar::noGoHalfAngle() {
    const float threshold = kStoppedShare * drive(ZAngles::kHalfPi);
    // The first hit is the smallest angle; if no heading reaches the threshold, the whole half
    // turn counts as no-go.
    for (int step = 0; step <= kScanSteps; ++step) {
        if (drive(scanAngle(step)) >= threshold) return scanAngle(step);
    }
    return ZAngles::kPi;
}

float ZSailingPolar::pinchingAngle() {
    const float best = bestUpwindAngle();
    const float threshold = kPinchingShare * drive(best);
    // Stopping short of the best angle keeps the result from exceeding it; a best angle of 0 is
    // returned as it is.
    for (int step = 0; scanAngle(step) < best; ++step) {
        if (drive(scanAngle(step)) >= threshold) return scanAngle(step);
    }
    return best;
}

float ZSailingPolar::bestUpwindAngle() {
    float best = 0.f;
    float bestGain = 0.f;
    // Half the steps reach 90°; beyond that the cosine is negative and no ground is gained to
    // windward. The strict comparison below keeps the smaller angle on a tie.
    for (int step = 0; step <= kScanSteps / 2; ++step) {
        const float gain = drive(scanAngle(step)) * std::cos(scanAngle(step));
        if (gain > bestGain) {
            bestGain = gain;
            best = scanAngle(step);
        }
    }
    return best;
}
