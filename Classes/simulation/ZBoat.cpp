/*
 * Turns the wind and the rudder command into impulses and forces on a Box2D hull body, then moves
 * the pictures to match it. Each tick sets the sail from the angle between wind and heading,
 * brakes sideways motion and spin, adds drive and rudder torque, and then places the pictures.
 * Impulses change the body's velocity at once, while forces wait for the world's next step. Body
 * positions are in metres, picture positions in points. initializeLayout must run before update,
 * since it makes the body, the sail and the pictures.
 */
#include "simulation/ZBoat.h"

#include <cmath>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "engine/ActionEase.h"
#include "engine/ActionGeometry.h"
#include "engine/Layer.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Sprite.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZRace.h"
#include "simulation/ZParticleForWaterTail.h"
#include "simulation/ZSail.h"
#include "simulation/ZUserDataInBody.h"

namespace {

constexpr double kSpinRemovedPerTick = 0.5;
constexpr float kSailSwingWidth = 2.5f;
constexpr int kSailSwingSharpness = 500;
constexpr float kRudderReturnSeconds = 1.5f;
constexpr float kRudderReturnEasing = 3.f;

// x raised to a positive integer power by repeated squaring, in single precision.
float power(float x, int exponent) {
    float result = 1.f;
    float base = x;
    // Each round uses one binary digit of the exponent, so 500 takes nine rounds. For a base from
    // 0 to 1, as the sail passes, the result can sink to 0 but cannot overflow.
    while (exponent > 0) {
        if (exponent & 1) {
            result *= base;
        }
        base *= base;
        exponent >>= 1;
    }
    return result;
}

}  // namespace

// The detector comes from the race's course, so the race must have its course before a boat is
// made.
ZBoat::ZBoat(ZRace* race)
    : m_race(race),
      m_buoyPassDetector(race->course()->createBuoyPassDetector()),
      m_extraTime(0),
      m_sail(nullptr),
      m_body(nullptr),
      m_rotation(0.f),
      m_layer(nullptr),
      m_boatNode(nullptr),
      m_hullSprite(nullptr),
      m_rudderSprite(nullptr),
      m_leftWake(nullptr),
      m_rightWake(nullptr),
      m_bodyTag(nullptr) {}

ZBoat::~ZBoat() {
    delete m_bodyTag;
    delete m_sail;
    delete m_buoyPassDetector;
}

void ZBoat::initializeLayout(eng::Node* layer, b2World* world, eng::Vec2 start) {
    m_rotation = 0.f;
    m_layer = layer;

    // A wake whose particle file cannot be read is left out (the engine has logged it).
    m_leftWake = ZParticleForWaterTail::createForLeftTail();
    if (m_leftWake) {
        layer->addChild(m_leftWake, kWakeZOrder);
    }
    m_rightWake = ZParticleForWaterTail::createForRightTail();
    if (m_rightWake) {
        layer->addChild(m_rightWake, kWakeZOrder);
    }

    // Hull and rudder hang on this one node: moving or turning it carries both, and the rudder's
    // own rotation stays relative to the hull.
    m_boatNode = eng::Layer::create();
    layer->addChild(m_boatNode, kBoatZOrder);
    m_boatNode->setAnchorPoint(eng::Vec2(0.f, 0.f));
    m_boatNode->setPosition(start);

    m_hullSprite = eng::Sprite::createWithSpriteFrameName("Boat.png");
    m_boatNode->addChild(m_hullSprite);
    m_hullSprite->setPosition(eng::Vec2(0.f, 0.f));

    m_rudderSprite = eng::Sprite::createWithSpriteFrameName("Rudder.png");
    m_boatNode->addChild(m_rudderSprite);
    m_rudderSprite->setPosition(eng::Vec2(kRudderOffset, 0.f));

    // The body has to exist before the sail is made, because the sail is given m_body.
    createBody(world, start);
    m_hullSprite->setAnchorPoint(eng::PhysicsShapeCache::instance().anchorPointForShape("Boat"));

    m_sail = new ZSail(layer, world, m_body, start);
}

void ZBoat::createBody(b2World* world, eng::Vec2 start) {
    m_bodyTag = new ZUserDataInBody(USER_DATA_BOAT, this);
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position = ZConfig::toMetres(start);
    bodyDef.angle = 0.f;
    bodyDef.linearDamping = 0.1f;
    // Box2D's own spin damping stays off; updateFriction brakes the spin instead.
    bodyDef.angularDamping = 0.f;
    // CreateBody reads the definition, so the tag must be attached before that call.
    m_bodyTag->attachTo(bodyDef);
    m_body = world->CreateBody(&bodyDef);
    eng::PhysicsShapeCache::instance().addFixturesToBody(m_body, "Boat");
}

void ZBoat::update(float /*dt*/, b2Vec2 wind, ZAbstractCourse* /*course*/) {
    // Until the stopwatch has started the detector is not fed, so sailing round a buoy before the
    // start does not count.
    if (m_race->isStopWatchStarted()) {
        m_buoyPassDetector->check(m_body->GetPosition());
    }
    // The wind's direction changes only with an event; it is worked out once for the tick.
    const float windDirection = std::atan2(wind.y, wind.x);
    m_sail->SetAngle(GetAngle() + sailAngularDeltaFrom(GetAngle(), windDirection));
    updateFriction();
    updateDrive(wind, windDirection);
    updateTurn();
    placePictures();
    updateRudderPicture();
    for (ZParticleForWaterTail* wake : {m_leftWake, m_rightWake}) {
        if (wake) {
            wake->updateViewWithBoatBody(m_body);
        }
    }
    m_sail->update();
}

// With mass 2 and a sideways speed of 1 the impulse is 2, below the limit of 2.5, and the slide
// stops. At speed 3 it would be 6, so it is scaled to 2.5 and takes off only 1.25, leaving 1.75: a
// hard slide dies over several ticks. A zero impulse never reaches the division.
b2Vec2 ZBoat::keelImpulse(float mass, b2Vec2 lateralVelocity) {
    b2Vec2 impulse = mass * -lateralVelocity;
    const float length = impulse.Length();
    if (length > kMaxLateralImpulse) {
        impulse *= kMaxLateralImpulse / length;
    }
    return impulse;
}

void ZBoat::updateFriction() {
    m_body->ApplyLinearImpulse(keelImpulse(m_body->GetMass(), getLateralVelocity()), m_body->GetWorldCenter(),
                               true);

    // Proportional to the spin and against it, so a faster turn is braked harder. As an impulse it
    // does not depend on the tick's length, so more ticks per second would brake more.
    const double spinImpulse = kSpinRemovedPerTick * static_cast<double>(m_body->GetInertia()) *
                               -static_cast<double>(m_body->GetAngularVelocity());
    m_body->ApplyAngularImpulse(static_cast<float>(spinImpulse), true);

    b2Vec2 forwardDirection = getForwardVelocity();
    // Normalize returns the length the vector had, and 0 for one too short to scale, which it
    // leaves unchanged. The test below then skips the drag.
    const float forwardSpeed = forwardDirection.Normalize();
    if (forwardSpeed > 0.f) {
        m_body->ApplyForce(-kForwardDrag * forwardSpeed * forwardDirection, m_body->GetWorldCenter(), true);
    }
}

void ZBoat::updateDrive(b2Vec2 wind, float windDirection) {
    const b2Vec2 forward = m_body->GetWorldVector(b2Vec2(1.f, 0.f));
    const b2Vec2 sailForce = m_sail->applyWind(wind, windDirection);
    // Only the part of the sail force along the heading counts. A force of (3, 4) on a hull
    // heading along x gives 3 * 0.7 = 2.1 forward; a negative part pushes the boat backwards.
    m_body->ApplyForce(b2Dot(sailForce, forward) * kDriveEfficiency * forward, m_body->GetWorldCenter(),
                       true);
}

void ZBoat::updateTurn() {
    // A command that is not a number must not reach the torque, or it would spread into the body's
    // spin and angle.
    const float torque = rudderIsCentred() ? 0.f : m_rotation;
    m_body->ApplyTorque(torque, true);
}

// A command that is neither above nor below zero (zero, or not a number) leaves the rudder centred.
bool ZBoat::rudderIsCentred() const {
    return !(m_rotation > 0.f || m_rotation < 0.f);
}

float ZBoat::sailAngularDeltaForHull(float hullAngle, b2Vec2 wind) {
    return sailAngularDeltaFrom(hullAngle, std::atan2(wind.y, wind.x));
}

float ZBoat::sailAngularDeltaFrom(float hullAngle, float windDirection) {
    // fmod keeps the sign of the difference and leaves it between -2π and 2π, so a single turn
    // added or taken away brings it within -π to π. Here 0 is a wind from dead astern and ±π a
    // wind from dead ahead.
    float a = std::fmod(windDirection - hullAngle, ZAngles::kTwoPi);
    if (a > ZAngles::kPi) {
        a -= ZAngles::kTwoPi;
    } else if (a < -ZAngles::kPi) {
        a += ZAngles::kTwoPi;
    }
    // Near a dead run the sail swings smoothly through the centre line instead of jumping sides.
    const float following = power(std::fabs(std::cos(a / 2.f)), kSailSwingSharpness);
    // Each single-precision operand is widened before the subtraction: π − |a| in floats loses the
    // last bit of the opening for a wind close behind the boat.
    const float opening =
        static_cast<float>((static_cast<double>(ZAngles::kPi) - static_cast<double>(std::fabs(a))) /
                           static_cast<double>(kSailSwingWidth) * (1.0 - static_cast<double>(following)));
    // For a wind square across the hull, a = π/2, the opening is 1.57 / 2.5 = 0.63 and the result
    // 2.51; for a = -π/2 it is -2.51, the mirror image.
    return a >= 0.f ? ZAngles::kPi - opening : opening - ZAngles::kPi;
}

// The hull's own y axis points sideways and its x axis forward, so this part and
// getForwardVelocity add up to the whole velocity.
b2Vec2 ZBoat::getLateralVelocity() const {
    const b2Vec2 lateral = m_body->GetWorldVector(b2Vec2(0.f, 1.f));
    return b2Dot(lateral, m_body->GetLinearVelocity()) * lateral;
}

b2Vec2 ZBoat::getForwardVelocity() const {
    const b2Vec2 forward = m_body->GetWorldVector(b2Vec2(1.f, 0.f));
    return b2Dot(forward, m_body->GetLinearVelocity()) * forward;
}

eng::Vec2 ZBoat::getPosition() const {
    return m_boatNode->getPosition();
}

float ZBoat::GetAngle() const {
    return m_body->GetAngle();
}

void ZBoat::SetAngle(float angle) {
    // The body turns on the spot and keeps its velocity. Box2D does not allow SetTransform during
    // a world step, so this must not be called from a contact callback.
    m_body->SetTransform(m_body->GetPosition(), angle);
}

void ZBoat::placePictures() {
    m_boatNode->setPosition(ZConfig::toPoints(m_body->GetPosition()));
    m_boatNode->setRotation(ZAngles::pictureRotation(GetAngle()));
}

void ZBoat::updateRudderPicture() {
    if (!rudderIsCentred()) {
        // A command given while the rudder swings back takes over at once; a swing left running would
        // keep turning the picture away from the command on every frame until it ends.
        if (m_rudderSwingsBack) {
            m_rudderSprite->stopAllActions();
            m_rudderSwingsBack = false;
        }
        // The same number is the torque in updateTurn and the rotation of the picture here, so
        // changing the command's scale changes both.
        m_rudderSprite->setRotation(m_rotation);
        return;
    }
    const float shown = m_rudderSprite->getRotation();
    // Runs on every tick with a centred rudder. The action count keeps a second swing from
    // starting over the first, and the angle test keeps a rudder already at 0 still. A rudder
    // shown at 30 gets a turn of -30 over 1.5 seconds.
    if (m_rudderSprite->numberOfRunningActions() == 0 && shown != 0.f) {
        m_rudderSprite->runAction(
            eng::EaseInOut::create(eng::RotateBy::create(kRudderReturnSeconds, -shown), kRudderReturnEasing));
        m_rudderSwingsBack = true;
    }
}

// Holds only the wake emitters; the boat's forces need no pausing, since they are applied only
// when it is updated.
void ZBoat::pause() {
    for (ZParticleForWaterTail* wake : {m_leftWake, m_rightWake}) {
        if (wake) {
            wake->pauseSchedulerAndActions();
        }
    }
}

void ZBoat::resume() {
    for (ZParticleForWaterTail* wake : {m_leftWake, m_rightWake}) {
        if (wake) {
            wake->resumeSchedulerAndActions();
        }
    }
}

bool ZBoat::passedAllBuoys() const {
    return m_buoyPassDetector->passedAllBuoys();
}
