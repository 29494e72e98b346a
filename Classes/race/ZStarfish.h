// A floating object worth a 3-second bonus: it spins in the water and flies off to the top of the
// screen when the boat hits it.
#pragma once

#include "race/ZFloatingObject.h"

class ZStarfish : public ZFloatingObject {
public:
    ZStarfish() = default;

    void collisionWithBoat(long extraTime) override;

protected:
    eng::Sprite* createFloatingObjectSprite() override;
    void removeFloatingObjectSpriteForTimeout(eng::Sprite* sprite) override;
    void removeFloatingObjectSpriteForCollision(eng::Sprite* sprite) override;
};
