// One buoy of a course: a small body moored to a fixed point (the boat can push it, it springs back), a
// sprite following it, the side on which the boat must pass, and the marking of the next buoy to round.
#pragma once

#include <box2d/box2d.h>

#include <memory>

#include "engine/Types.h"
#include "engine/Value.h"

class ZUserDataInBody;

namespace eng {
class Node;
class Sprite;
class TileMap;
}  // namespace eng

class ZBuoy {
public:
    static constexpr int NEXT_BUOY_ACTION_TAG = 134;

    // Builds the buoy of the map object `dictionary` (group "Buoy path") in `world` and on `layer`.
    ZBuoy(int index, b2World* world, eng::Node* layer, eng::TileMap* map, const eng::ValueMap& dictionary);
    virtual ~ZBuoy();
    ZBuoy(const ZBuoy&) = delete;
    ZBuoy& operator=(const ZBuoy&) = delete;

    // Puts the sprites on the body.
    void update(float dt);
    // Signed angle in [−π, π] from the passing direction to the direction from the buoy to `point`
    // (metres); counter-clockwise positive.
    float angleFromPassing(b2Vec2 point) const;
    // The same rule for any origin and passing direction (a unit vector).
    static float angleFromDirection(b2Vec2 passingDirection, b2Vec2 origin, b2Vec2 point);

    // The buoy is the next to be rounded: red, with the arrow sweeping round it.
    void startNextBuoyAnimation();
    // The buoy is rounded: green, arrow hidden.
    void stopNextBuoyAnimation();
    // The arrow sweep, also run by the minimap on its own arrow sprite.
    void startDirectionAnimation(eng::Sprite* sprite);
    void stopDirectionAnimation(eng::Sprite* sprite);
    bool buoyBlinking() const;

    int index() const { return m_index; }
    b2Vec2 passingDirection() const { return m_passingDirection; }
    // Rounded clockwise, kept to starboard (its "rounding" is "starboard"), instead of kept to port.
    bool roundedToStarboard() const { return m_roundedToStarboard; }
    float passingAngle() const { return m_passingAngle; }
    b2Body* body() const { return m_body; }
    // Layer points.
    eng::Vec2 position() const;
    eng::Color4B buoyColor() const { return m_buoyColor; }
    eng::Sprite* sprite() const { return m_sprite; }
    // The arrow that sweeps round the next buoy.
    eng::Sprite* directionSprite() const { return m_directionSprite; }

private:
    void readPassingSide(const eng::ValueMap& dictionary);
    void readRounding(const eng::ValueMap& dictionary);
    void createBodies(b2World* world, eng::Vec2 centre);
    // A spring between the mooring point and the buoy, at rest at the mooring distance.
    void moor(b2World* world, b2Body* mooring);
    void createSprites(eng::Node* layer);

    int m_index;
    b2Vec2 m_passingDirection{1.f, 0.f};
    bool m_roundedToStarboard = false;
    float m_passingAngle = 0.f;
    b2Body* m_body = nullptr;
    std::unique_ptr<ZUserDataInBody> m_bodyTag;
    eng::Sprite* m_sprite = nullptr;
    eng::Sprite* m_directionSprite = nullptr;
    eng::Color4B m_buoyColor;
    // Where the pictures were last put: a buoy lies still most of a race, and its pictures are moved
    // only when its body has.
    bool m_picturesPlaced = false;
    b2Vec2 m_placedPosition{0.f, 0.f};
    float m_placedAngle = 0.f;
};
