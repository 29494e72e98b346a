// What the boat's own physics makes of each heading to the wind: the drive along the hull of the sail
// that ZBoat sets and ZSail's force table fills. The hull's forward drag and damping are linear in its
// speed, so the speed the boat settles at on a heading is proportional to this drive; the angles the
// sailing aid draws are derived from it, so they follow the physics if its tables are tuned.
// Angles are "off the wind": 0 is head to wind, π is running straight downwind.
#pragma once

#include <box2d/box2d.h>

class ZSailingPolar {
public:
    ZSailingPolar() = delete;

    // The share of the beam-reach drive under which the boat is taken to be stopped by the wind.
    static constexpr float kStoppedShare = 0.1f;

    // The drive along the hull of a boat heading `offWind` radians off a unit wind, for either tack.
    static float drive(float offWind);
    // The hull angle of a boat `offWind` radians off `wind`, on the tack given by `starboard`.
    static float headingFor(b2Vec2 wind, float offWind, bool starboard);
    // How far off the wind a boat heading at `hullAngle` is, in [0, π].
    static float offWind(float hullAngle, b2Vec2 wind);

    // Half the no-go zone: the smallest angle off the wind at which the drive reaches kStoppedShare of
    // the beam reach's (the wind abeam).
    static float noGoHalfAngle();
    // The angle off the wind at which the boat gains ground to windward fastest (drive × cos).
    static float bestUpwindAngle();
    // The share of the best upwind angle's drive (so of its speed) under which a boat sailing closer to
    // the wind than that angle is pinching: crawling while it could go faster a little further off.
    static constexpr float kPinchingShare = 0.6f;
    // The angle off the wind under which the drive is below kPinchingShare of the best upwind angle's:
    // between the no-go zone and it, the boat pinches.
    static float pinchingAngle();
};
