// A floating object worth a 5-second penalty: a diver who emerges, floats, and sinks again when his
// time is up or the boat hits him.
#pragma once

#include "race/ZFloatingObject.h"

class ZScubaDiverPictures;

class ZScubaDiver : public ZFloatingObject {
public:
    static constexpr int SCUBA_DIVER_EMERGING_FRAMES = 18;
    static constexpr int SCUBA_DIVER_FLOATING_FRAMES = 19;

    // `pictures` is not owned: the event sequence's that made the diver, which the race keeps until the
    // field has let go of its divers.
    explicit ZScubaDiver(ZScubaDiverPictures& pictures) : m_pictures(pictures) {}

    void collisionWithBoat(long extraTime) override;

protected:
    eng::Sprite* createFloatingObjectSprite() override;
    void removeFloatingObjectSpriteForTimeout(eng::Sprite* sprite) override;
    void removeFloatingObjectSpriteForCollision(eng::Sprite* sprite) override;
    int zOrder() const override;

private:
    ZScubaDiverPictures& m_pictures;
};
