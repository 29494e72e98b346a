#include "race/ZBuoy.h"

#include <cmath>
#include <string>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Sprite.h"
#include "race/TMXMapExtension.h"
#include "simulation/ZUserDataInBody.h"
#include "ui/ZColors.h"

namespace {
constexpr float kMooringDistance = 0.4f;
constexpr float kLinearDamping = 0.2f;
constexpr float kMooringFrequency = 5.f;
constexpr float kMooringDampingRatio = 0.25f;
// Box2D applies a distance joint's spring only between two different limits. These let a rammed buoy
// give and swing back freely, keep it from crossing over its mooring point (where it would settle on
// the far side), and stop a boat leaning on it from towing it off its mark.
constexpr float kMooringMinLength = 0.5f * kMooringDistance;
constexpr float kMooringMaxLength = 2.f * kMooringDistance;
constexpr int kBuoyZOrder = 6;
}  // namespace

ZBuoy::ZBuoy(int index, b2World* world, eng::Node* layer, eng::TileMap* map, const eng::ValueMap& dictionary)
    : m_index(index), m_buoyColor(ZColors::WHITE4) {
    const eng::Vec2 centre = TMXMapExtension::centerFromObjectProperties(map, dictionary);
    readPassingSide(dictionary);
    readRounding(dictionary);
    createBodies(world, centre);
    createSprites(layer);
    update(0);
}

ZBuoy::~ZBuoy() = default;

void ZBuoy::readPassingSide(const eng::ValueMap& dictionary) {
    const std::string value = TMXMapExtension::textFromObjectProperties(dictionary, "passingSide");
    if (value == "right") {
        m_passingDirection = b2Vec2(1.f, 0.f);
        m_passingAngle = 0.f;
    } else if (value == "left") {
        m_passingDirection = b2Vec2(-1.f, 0.f);
        m_passingAngle = b2_pi;
    } else if (value == "top") {
        m_passingDirection = b2Vec2(0.f, 1.f);
        m_passingAngle = b2_pi / 2.f;
    } else if (value == "bottom") {
        m_passingDirection = b2Vec2(0.f, -1.f);
        m_passingAngle = 3.f * b2_pi / 2.f;
    } else {
        // A map error: the buoy is still built and keeps the default side, to its right.
        eng::logWarning(eng::LogCategory::Content, "warning: buoy without pass side flag");
    }
}

void ZBuoy::readRounding(const eng::ValueMap& dictionary) {
    const std::string value = TMXMapExtension::textFromObjectProperties(dictionary, "rounding");
    m_roundedToStarboard = value == "starboard";
    if (!value.empty() && value != "port" && !m_roundedToStarboard) {
        eng::logWarning(eng::LogCategory::Content,
                        "buoy %d: rounding \"%s\" is neither port nor starboard: "
                        "kept to port",
                        m_index, value.c_str());
    }
}

void ZBuoy::createBodies(b2World* world, eng::Vec2 centre) {
    const b2Vec2 position = ZConfig::toMetres(centre);

    b2BodyDef mooringDef;
    mooringDef.type = b2_staticBody;
    mooringDef.position = b2Vec2(position.x - kMooringDistance, position.y);
    b2Body* mooring = world->CreateBody(&mooringDef);

    m_bodyTag = std::make_unique<ZUserDataInBody>(USER_DATA_BUOY, this);
    b2BodyDef buoyDef;
    buoyDef.type = b2_dynamicBody;
    buoyDef.position = position;
    buoyDef.linearDamping = kLinearDamping;
    m_bodyTag->attachTo(buoyDef);
    m_body = world->CreateBody(&buoyDef);
    eng::PhysicsShapeCache::instance().addFixturesToBody(m_body, "Buoy");

    moor(world, mooring);
}

void ZBuoy::moor(b2World* world, b2Body* mooring) {
    b2DistanceJointDef joint;
    joint.Initialize(mooring, m_body, mooring->GetWorldCenter(), m_body->GetWorldCenter());
    joint.collideConnected = true;
    joint.length = kMooringDistance;
    joint.minLength = kMooringMinLength;
    joint.maxLength = kMooringMaxLength;
    b2LinearStiffness(joint.stiffness, joint.damping, kMooringFrequency, kMooringDampingRatio, mooring,
                      m_body);
    world->CreateJoint(&joint);
}

void ZBuoy::createSprites(eng::Node* layer) {
    m_sprite = eng::Sprite::createWithSpriteFrameName("Buoy-white.png");
    layer->addChild(m_sprite, kBuoyZOrder);
    m_directionSprite = eng::Sprite::createWithSpriteFrameName("Buoy-direction.png");
    m_directionSprite->setVisible(false);
    layer->addChild(m_directionSprite, kBuoyZOrder);
}

void ZBuoy::update(float /*dt*/) {
    const b2Vec2 position = m_body->GetPosition();
    const float angle = m_body->GetAngle();
    if (m_picturesPlaced && position == m_placedPosition && angle == m_placedAngle) {
        return;
    }
    m_picturesPlaced = true;
    m_placedPosition = position;
    m_placedAngle = angle;
    m_sprite->setPosition(ZConfig::toPoints(position));
    m_sprite->setRotation(ZAngles::pictureRotation(angle));
    m_directionSprite->setPosition(m_sprite->getPosition());
}

float ZBuoy::angleFromPassing(b2Vec2 point) const {
    return angleFromDirection(m_passingDirection, m_body->GetPosition(), point);
}

float ZBuoy::angleFromDirection(b2Vec2 passingDirection, b2Vec2 origin, b2Vec2 point) {
    b2Vec2 v = point - origin;
    v.Normalize();
    // Rounding can take the dot product a hair beyond ±1, where acos has no value.
    const float cosine = std::fmax(-1.f, std::fmin(1.f, b2Dot(v, passingDirection)));
    const float angle = std::acos(cosine);
    return b2Cross(passingDirection, v) > 0 ? angle : -angle;
}

void ZBuoy::startNextBuoyAnimation() {
    m_sprite->setSpriteFrame("Buoy-red.png");
    m_buoyColor = ZColors::ORANGE4;
    m_directionSprite->setPosition(m_sprite->getPosition());
    startDirectionAnimation(m_directionSprite);
}

void ZBuoy::stopNextBuoyAnimation() {
    m_sprite->setSpriteFrame("Buoy-green.png");
    m_buoyColor = ZColors::GREEN4;
    stopDirectionAnimation(m_directionSprite);
}

void ZBuoy::startDirectionAnimation(eng::Sprite* sprite) {
    // One 3 s cycle: the arrow sweeps from 90° clockwise of the passing direction to 90° counter-
    // clockwise of it — the sense in which the buoy must be rounded — and fades out at the end. A buoy
    // kept to starboard has the arrow mirrored and swept the other way.
    const float rotation = ZAngles::pictureRotation(m_passingAngle);
    const float sense = m_roundedToStarboard ? -1.f : 1.f;
    sprite->stopActionByTag(NEXT_BUOY_ACTION_TAG);  // a buoy named twice in a row keeps one sweep
    sprite->setRotation(rotation);
    sprite->setScaleY(sense * std::fabs(sprite->getScaleY()));
    eng::Sequence* sweep =
        eng::Sequence::create({eng::Show::create(), eng::RotateTo::create(0.f, rotation + sense * 90.f),
                               eng::RotateBy::create(2.5f, -sense * 180.f), eng::Hide::create()});
    eng::Sequence* fade = eng::Sequence::create(
        {eng::FadeIn::create(0.f), eng::DelayTime::create(2.f), eng::FadeOut::create(0.5f)});
    eng::Sequence* cycle =
        eng::Sequence::create({eng::Spawn::create({sweep, fade}), eng::DelayTime::create(0.5f)});
    eng::RepeatForever* forever = eng::RepeatForever::create(cycle);
    forever->setTag(NEXT_BUOY_ACTION_TAG);
    sprite->runAction(forever);
    sprite->setVisible(true);
}

void ZBuoy::stopDirectionAnimation(eng::Sprite* sprite) {
    sprite->stopActionByTag(NEXT_BUOY_ACTION_TAG);
    sprite->setVisible(false);
}

bool ZBuoy::buoyBlinking() const {
    return m_directionSprite->getActionByTag(NEXT_BUOY_ACTION_TAG) != nullptr;
}

eng::Vec2 ZBuoy::position() const {
    return m_sprite->getPosition();
}
