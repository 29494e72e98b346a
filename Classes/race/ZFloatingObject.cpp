/*
 * Places an object in the water as a sprite with a Box2D body, lets the sprite follow the body and
 * takes both out again. A hit is only recorded by collisionWithBoat(); the removal happens in
 * removeIfNecessary(), which also handles the end of the lifetime. The body pointer tells whether
 * the object is in the water: while it is null, update() and removeIfNecessary() do nothing.
 * Subclasses supply the picture and the two ways it disappears.
 */
#include "race/ZFloatingObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ZConfig.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Sprite.h"
#include "race/ZRaceClock.h"
#include "race/ZRandom.h"
#include "simulation/ZUserDataInBody.h"
#include "simulation/ZZoomableLayer.h"
#include "ui/ZGraphicsEffects.h"

namespace {
// Just under the buoys, whose pictures share a sheet with the starfish.
constexpr int kFloatingObjectZOrder = 5;
constexpr int kMessageZOrder = 9;
constexpr float kLinearDamping = 0.2f;
// How far ahead of the boat an object is placed, points: a third of the way to the buoy, within these.
constexpr float kNearestAhead = 512.f / 3.f;
constexpr float kFarthestAhead = 256.f;
}  // namespace

ZFloatingObject::ZFloatingObject() = default;

// Defined here, not in the header, because the unique_ptr to ZUserDataInBody needs the complete
// type to delete it.
ZFloatingObject::~ZFloatingObject() = default;

void ZFloatingObject::initializeLayout(ZZoomableLayer* layer, b2World* world, eng::Vec2 boatPosition,
                                       eng::Vec2 buoyPosition, ZRandom& random) {
    m_layer = layer;
    m_world = world;
    m_collided = false;
    // These b2Vec2 values hold layer points, not metres; the conversion to metres comes only with
    // the body definition.
    const eng::Vec2 position = initialPosition(b2Vec2(boatPosition.x, boatPosition.y),
                                               b2Vec2(buoyPosition.x, buoyPosition.y), random);

    m_sprite = createFloatingObjectSprite();
    m_sprite->setPosition(position);
    layer->addChild(m_sprite, zOrder());

    m_bodyTag = std::make_unique<ZUserDataInBody>(USER_DATA_FLOATING_OBJECT, this);
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = ZConfig::toMetres(position);
    definition.linearDamping = kLinearDamping;
    definition.angularDamping = 0.f;
    // Must come before CreateBody(), which copies the user data out of the definition.
    m_bodyTag->attachTo(definition);
    m_floatingObjectBody = world->CreateBody(&definition);
    eng::PhysicsShapeCache::instance().addFixturesToBody(m_floatingObjectBody, "floatingObject");
    m_stepsInWater = 0;
}

int ZFloatingObject::zOrder() const {
    return kFloatingObjectZOrder;
}

eng::Vec2 ZFloatingObject::initialPosition(b2Vec2 boatPosition, b2Vec2 buoyPosition, ZRandom& random) {
    b2Vec2 direction = buoyPosition - boatPosition;
    const float distance = direction.Normalize();  // leaves a zero vector zero
    // For a buoy 900 points away, a third is 300, cut to 256; the object then lands on a circle of
    // radius 85.3 around that point. For one 300 away, 100 is raised to 170.7. If boat and buoy
    // coincide, offset and shift are both zero and the object lands on the boat.
    const float ahead = std::clamp(distance / 3.f, kNearestAhead, kFarthestAhead);
    const b2Vec2 offset = ahead * direction;
    const float shift = offset.Length() / 3.f;
    const float angle = (2.f * random.uniform() - 1.f) * b2_pi;
    const b2Vec2 result = boatPosition + offset + b2Vec2(std::cos(angle) * shift, std::sin(angle) * shift);
    return eng::Vec2(result.x, result.y);
}

// Has to be called once per race step, since the calls themselves are counted as the object's age.
void ZFloatingObject::update(float /*dt*/) {
    if (!m_floatingObjectBody) {
        return;
    }
    m_sprite->setPosition(ZConfig::toPoints(m_floatingObjectBody->GetPosition()));
    ++m_stepsInWater;
}

// Box2D does not allow a body to be destroyed during a contact callback, so this only sets marks
// and leaves the world alone.
void ZFloatingObject::collisionWithBoat(long extraTime) {
    m_collided = true;
    m_extraTime = extraTime;
}

void ZFloatingObject::removeIfNecessary() {
    if (!m_floatingObjectBody) {
        return;
    }
    // Race steps, not the wall clock: a pause or a slow device does not age the object.
    const bool timeIsUp = m_stepsInWater > ZRaceClock::stepsIn(FLOATING_OBJECT_LIFETIME);
    if (!timeIsUp && !m_collided) {
        return;
    }
    // When the time runs out in the same step as a hit, the timeout animation is the one shown,
    // but the seconds are still announced below.
    if (timeIsUp) {
        removeFloatingObjectSpriteForTimeout(m_sprite);
    } else {
        removeFloatingObjectSpriteForCollision(m_sprite);
    }
    m_sprite = nullptr;
    // Must run before destroyBody(), because the message is placed at the body's position. Zero
    // seconds show no message.
    if (m_collided && m_extraTime != 0) {
        showExtraTimeMessage();
    }
    destroyBody();
}

void ZFloatingObject::showExtraTimeMessage() {
    const eng::Vec2 where = ZConfig::toPoints(m_floatingObjectBody->GetPosition());
    // A penalty reads "+5 secs" in orange, a bonus "-3 secs" in green.
    if (m_extraTime > 0) {
        const std::string text = "+" + std::to_string(m_extraTime) + " secs";
        ZGraphicsEffects::showTransientOrangeMessage(text.c_str(), m_layer, where, kMessageZOrder);
    } else {
        // A negative number brings its own minus sign, so only the penalty needs a sign put in
        // front.
        const std::string text = std::to_string(m_extraTime) + " secs";
        ZGraphicsEffects::showTransientGreenMessage(text.c_str(), m_layer, where, kMessageZOrder);
    }
}

void ZFloatingObject::destroyBody() {
    // The body goes first and its tag after it, as the body's user data refers to the tag until
    // then. The hit mark and the seconds stay readable afterwards.
    m_world->DestroyBody(m_floatingObjectBody);
    m_floatingObjectBody = nullptr;
    m_bodyTag.reset();
    eng::logDebug(eng::LogCategory::Game, "m_world->DestroyBody(m_floatingObjectBody);");
}
