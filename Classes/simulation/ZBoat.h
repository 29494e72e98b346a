// The player's boat: a dynamic hull body drawn as a hull and a rudder sprite, carrying a sail and two
// wake emitters. Every race tick the field hands it the wind: the boat sets its sail from the wind,
// resists sideways motion like a keel, is driven by the part of the sail force along its heading and
// turns under the rudder command. It also keeps the race-time adjustments of floating objects and the
// detector that follows its rounding of the buoys.
#pragma once

#include <box2d/box2d.h>

#include "engine/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class ZAbstractCourse;
class ZBuoyPassDetector;
class ZParticleForWaterTail;
class ZRace;
class ZSail;
class ZUserDataInBody;

class ZBoat {
public:
    // Keeps the race (not owned) and takes a new buoy pass detector from its course (owned).
    explicit ZBoat(ZRace* race);
    // Frees the hull body's tag, the sail and the detector; the bodies go with the world.
    virtual ~ZBoat();
    ZBoat(const ZBoat&) = delete;
    ZBoat& operator=(const ZBoat&) = delete;

    // Puts the boat's pictures on `layer`, its hull and sail bodies into `world`, at `start` (layer points).
    void initializeLayout(eng::Node* layer, b2World* world, eng::Vec2 start);
    // One race tick; `dt` and `course` are not used by the boat.
    void update(float dt, b2Vec2 wind, ZAbstractCourse* course);

    void updateFriction();
    // `windDirection` is the wind's, radians.
    void updateDrive(b2Vec2 wind, float windDirection);
    void updateTurn();

    // The sail's angle relative to a hull at `hullAngle` for the wind, radians.
    static float sailAngularDeltaForHull(float hullAngle, b2Vec2 wind);
    // The same for the wind's direction (radians), when the caller has it already.
    static float sailAngularDeltaFrom(float hullAngle, float windDirection);
    // The sideways impulse that the keel gives a hull of `mass` moving sideways at `lateralVelocity`:
    // it cancels the motion, but never with more than kMaxLateralImpulse.
    static b2Vec2 keelImpulse(float mass, b2Vec2 lateralVelocity);

    b2Vec2 getLateralVelocity() const;
    b2Vec2 getForwardVelocity() const;

    // The boat node's position in layer points.
    eng::Vec2 getPosition() const;
    b2Body* GetBody() const { return m_body; }
    ZSail* GetSail() const { return m_sail; }
    ZBuoyPassDetector* getBuoyPassDetector() const { return m_buoyPassDetector; }
    float GetAngle() const;
    void SetAngle(float angle);

    // The rudder command: positive turns counter-clockwise; 0 centres the rudder.
    void setRotation(float command) { m_rotation = command; }
    float getRotation() const { return m_rotation; }

    void pause();
    void resume();

    bool passedAllBuoys() const;
    void addExtraTime(long seconds) { m_extraTime += static_cast<int32_t>(seconds); }
    int32_t getExtraTime() const { return m_extraTime; }

    // The node of the hull and rudder pictures, on the field.
    eng::Node* boatNode() const { return m_boatNode; }
    eng::Sprite* rudderSprite() const { return m_rudderSprite; }
    ZParticleForWaterTail* leftWake() const { return m_leftWake; }
    ZParticleForWaterTail* rightWake() const { return m_rightWake; }

    static constexpr float kMaxLateralImpulse = 2.5f;
    static constexpr float kDriveEfficiency = 0.7f;
    static constexpr float kForwardDrag = 2.f;
    static constexpr int kWakeZOrder = 4;
    static constexpr int kBoatZOrder = 7;
    static constexpr float kRudderOffset = -85.f;

private:
    void createBody(b2World* world, eng::Vec2 start);
    void placePictures();
    void updateRudderPicture();
    bool rudderIsCentred() const;

    ZRace* m_race;
    ZBuoyPassDetector* m_buoyPassDetector;
    int32_t m_extraTime;
    ZSail* m_sail;
    b2Body* m_body;
    float m_rotation;
    eng::Node* m_layer;
    eng::Node* m_boatNode;
    eng::Sprite* m_hullSprite;
    eng::Sprite* m_rudderSprite;
    // Whether the rudder picture was set swinging back since the last command: only then is there a
    // swing to stop, and the action manager is not asked at every tick of a held command.
    bool m_rudderSwingsBack = false;
    ZParticleForWaterTail* m_leftWake;
    ZParticleForWaterTail* m_rightWake;
    // The hull body's tag, kept here so that freeing it never needs the world.
    ZUserDataInBody* m_bodyTag;
};
