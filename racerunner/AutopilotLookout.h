// What the autopilot's lookout sees near the boat: where the scuba divers, the starfish and the buoys
// are. It sorts the field's floating objects once per decision, so that the helm's scan of candidate
// courses asks plain geometry of positions instead of the objects' kinds.
#pragma once

#include <box2d/box2d.h>

#include <vector>

class ZFloatingObject;

class AutopilotLookout {
public:
    // Takes in the objects still in the water and the buoys (metres) within `range` metres of `boat`;
    // neither is kept.
    void look(const std::vector<ZFloatingObject*>& objects, const std::vector<b2Vec2>& buoys, b2Vec2 boat,
              float range);

    // The smallest distance from the way ahead of `from` on `course` (radians) to a diver lying between
    // `nearest` and `farthest` metres along it; the largest float when there is none.
    float narrowestGap(b2Vec2 from, float course, float nearest, float farthest) const;
    // The same for the buoys.
    float narrowestGapToBuoys(b2Vec2 from, float course, float nearest, float farthest) const;
    // The side (+1 left, -1 right, 0 none) of the nearest diver or buoy ahead of `from` along the unit
    // vector `ahead`, closer than `within` metres along it and `beam` metres across.
    int sideOfNearestObstacleAhead(b2Vec2 from, b2Vec2 ahead, float within, float beam) const;

    // The nearest diver ahead of `from` on `course`, closer than `within` metres along it and `beam`
    // across, in `diver`; false when there is none.
    bool nearestDiverAlong(b2Vec2 from, float course, float within, float beam, b2Vec2& diver) const;
    // The diver within `tolerance` metres of `point`, where a diver seen before has drifted to, in
    // `diver`; false when it has gone.
    bool diverNear(b2Vec2 point, float tolerance, b2Vec2& diver) const;

    const std::vector<b2Vec2>& divers() const { return m_divers; }
    const std::vector<b2Vec2>& starfish() const { return m_starfish; }

private:
    std::vector<b2Vec2> m_divers;    // metres
    std::vector<b2Vec2> m_starfish;  // metres
    std::vector<b2Vec2> m_buoys;     // metres
};
