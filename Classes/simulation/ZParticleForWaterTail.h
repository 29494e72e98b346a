// One of the boat's two wake emitters, off each side of the stern: the particles are pushed backwards
// along the hull's axis and grow with the boat's speed, so a slow boat leaves a thin wake and a fast
// one a broad wake.
#pragma once

#include <box2d/box2d.h>

#include "engine/ParticleSystem.h"

class ZParticleForWaterTail : public eng::ParticleSystemQuad {
public:
    // Emitters under the engine's reference counting; null when the particle file cannot be read.
    static ZParticleForWaterTail* createForLeftTail();
    static ZParticleForWaterTail* createForRightTail();
    ~ZParticleForWaterTail() override;

    // Reads the wake's particle description and sets the values the wake depends on.
    bool init() override;
    // Refreshes position, size and push from the hull body.
    void updateViewWithBoatBody(b2Body* hullBody);

    // Where an emitter stands, in layer points, for a hull at `position` (metres) and `angle`.
    static eng::Vec2 emitterPosition(b2Vec2 position, float angle, bool leftTail);

    bool isLeftTail() const { return m_isLeftTail; }

    static constexpr float kDistanceFromHull = 75.f;
    static constexpr float kBackwardPush = 10.f;
    static constexpr float kParticleLife = 0.5f;

private:
    static ZParticleForWaterTail* createForTail(bool leftTail);

    bool m_isLeftTail = false;
};
