// The boat's sail: a small body pinned to the hull at the mast, whose angle the boat sets every tick,
// and whose picture shows how much wind it catches. applyWind turns the wind and the sail's angle into
// the force on the sail: perpendicular to the sail on its downwind side, of a size read from an
// eight-point table of the angle between sail and wind.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <string>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class ZSail {
public:
    // Puts the sail's picture on `layer` (z-order 8) at `start` (layer points) and pins a new sail body
    // to `hullBody` there. The body and the joint belong to `world`, the picture to `layer`.
    ZSail(eng::Node* layer, b2World* world, b2Body* hullBody, eng::Vec2 start);
    virtual ~ZSail();
    ZSail(const ZSail&) = delete;
    ZSail& operator=(const ZSail&) = delete;

    // Moves and turns the picture after the body.
    void update();
    float GetAngle() const;
    // Turns the sail body to `angle` (radians) at its current position.
    void SetAngle(float angle);
    // The wind force on the sail in world coordinates (newtons per unit of wind strength and
    // coefficient); also picks and mirrors the picture.
    b2Vec2 applyWind(b2Vec2 wind);
    // The same for the wind's direction (radians), when the caller has it already.
    b2Vec2 applyWind(b2Vec2 wind, float windDirection);

    // Size of the force for the angle `angle` (radians, [0, 2π]) between the sail and the wind.
    static float windForceOnTheSail(float angle, float strength);
    // Name of the sail picture for `value` (4 × the wind caught across the sail).
    static const std::string& sailSpriteName(float value);
    // Name of sail picture `index`, from 0 (no wind caught) to kFrameCount − 1 (the fullest).
    static const std::string& frameName(int index);
    // The angle of the sail to the wind, reduced to [0, 2π].
    static float angleToWind(float sailAngle, b2Vec2 wind);
    // Direction of the force: the normal of the sail that points downwind.
    static float forceDirection(float windDirection, float angleToWind);

    b2Body* GetBody() const { return m_body; }
    eng::Sprite* sprite() const { return m_sailSprite; }

    static constexpr int kSailZOrder = 8;
    static constexpr int kFrameCount = 39;

private:
    static int sailFrameIndex(float value);
    // angleToWind for the wind's direction, radians, already known.
    static float angleToWindFrom(float sailAngle, float windDirection);
    void showWindOnPicture(float angleToWind, float strength);

    eng::Sprite* m_sailSprite;
    // The pictures, looked up by name once for the race (and retained, so a purge cannot take them).
    std::array<eng::RefPtr<eng::SpriteFrame>, kFrameCount> m_frames;
    int m_shownFrame;
    b2Body* m_body;
    b2Joint* m_mastJoint;
};
