// A thing in the water that the boat should hit or avoid. Made by the event sequence (which owns it
// while pending), laid out by the sailing field between the boat and the next buoy (which owns it from
// then on); it leaves the water when hit or 15 seconds after it came, with its kind's animation.
#pragma once

#include <box2d/box2d.h>

#include <memory>

#include "engine/Types.h"

class ZRandom;
class ZUserDataInBody;
class ZZoomableLayer;

namespace eng {
class Sprite;
}

class ZFloatingObject {
public:
    static constexpr float FLOATING_OBJECT_LIFETIME = 15.0f;

    ZFloatingObject();
    virtual ~ZFloatingObject();
    ZFloatingObject(const ZFloatingObject&) = delete;
    ZFloatingObject& operator=(const ZFloatingObject&) = delete;

    // Puts the object into the water: sprite on `layer` (z-order 5), a still dynamic body in `world`.
    // Both positions are in layer points; the shift's direction comes from `random`, the race's generator.
    void initializeLayout(ZZoomableLayer* layer, b2World* world, eng::Vec2 boatPosition,
                          eng::Vec2 buoyPosition, ZRandom& random);
    // A third of the way from the boat to the buoy (but 170.7 to 256 points ahead), shifted by a third
    // of that distance in a random direction; layer points.
    static eng::Vec2 initialPosition(b2Vec2 boatPosition, b2Vec2 buoyPosition, ZRandom& random);

    // Keeps the sprite on the body while the object is in the water; one race step of its time there.
    void update(float dt);
    // Marks the hit and keeps the seconds it gave (+5, −3, or 0 before the start).
    virtual void collisionWithBoat(long extraTime);
    // Takes the object out of the water when its time is up or it was hit; inert afterwards.
    void removeIfNecessary();

    bool collided() const { return m_collided; }
    long extraTime() const { return m_extraTime; }
    b2Body* body() const { return m_floatingObjectBody; }
    eng::Sprite* sprite() const { return m_sprite; }

protected:
    // Makes the kind's picture, plays its arrival sound and starts its animation.
    virtual eng::Sprite* createFloatingObjectSprite() = 0;
    virtual void removeFloatingObjectSpriteForTimeout(eng::Sprite* sprite) = 0;
    virtual void removeFloatingObjectSpriteForCollision(eng::Sprite* sprite) = 0;
    // The picture's z-order on the field. Kinds whose pictures come from different sheets stand apart,
    // so that the objects of one sheet are drawn in one go, not one by one as they came.
    virtual int zOrder() const;

    ZZoomableLayer* layer() const { return m_layer; }

private:
    void showExtraTimeMessage();
    void destroyBody();

    ZZoomableLayer* m_layer = nullptr;
    b2World* m_world = nullptr;
    b2Body* m_floatingObjectBody = nullptr;
    std::unique_ptr<ZUserDataInBody> m_bodyTag;
    eng::Sprite* m_sprite = nullptr;
    long m_stepsInWater = 0;  // race steps since it was laid out
    bool m_collided = false;
    long m_extraTime = 0;
};
