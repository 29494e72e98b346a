// A floating object worth a 5-second penalty: a diver who emerges, floats, and sinks again when his
// time is up or the boat hits him.
#pragma once

#include "race/ZFloatingObject.h"

class ZScubaDiver : public ZFloatingObject {
public:
    static constexpr int SCUBA_DIVER_EMERGING_FRAMES = 18;
    static constexpr int SCUBA_DIVER_FLOATING_FRAMES = 19;

    ZScubaDiver() = default;

    void collisionWithBoat(long extraTime) override;

protected:
    eng::Sprite* createFloatingObjectSprite() override;
    void removeFloatingObjectSpriteForTimeout(eng::Sprite* sprite) override;
    void removeFloatingObjectSpriteForCollision(eng::Sprite* sprite) override;
    int zOrder() const override;
};
