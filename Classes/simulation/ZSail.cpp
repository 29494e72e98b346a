/*
 * Turns a wind vector and the sail body's angle into a force, and keeps the sail's picture in step
 * with both. applyWind reduces the angle between sail and wind to one turn, takes the force's
 * direction and size from it and picks the picture; it returns the force and leaves applying it to
 * the caller. SetAngle should therefore come before applyWind in a tick, and update after the
 * world's step, so that the picture follows the body's new place.
 */
#include "simulation/ZSail.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "engine/Node.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr float kSailForceScale = 1.0f;
constexpr int kTablePoints = 8;
// Beyond this value of wind caught, the fullest picture is shown.
constexpr float kFullestPictureValue = 19.f;
constexpr float kPictureStep = 0.5f;

struct ForceTable {
    std::array<float, kTablePoints> angle;
    std::array<float, kTablePoints> coefficient;
};

// The angles must rise, as the search in windForceOnTheSail relies on it: 0°, 22.5°, 45°, 90°,
// then their mirror images from 270° to 360°. Since 90° and 270° both hold 1.5, the coefficient
// stays at 1.5 all the way between them.
const ForceTable& forceTable() {
    static const ForceTable table = {
        {0.f, 0.39269909f, 0.78539819f, 1.5707964f, 4.712389f, 5.4977875f, 5.8904862f, 6.2831855f},
        {0.f, 4.f * kSailForceScale, 4.f * kSailForceScale, 1.5f * kSailForceScale, 1.5f * kSailForceScale,
         4.f * kSailForceScale, 4.f * kSailForceScale, 0.f}};
    return table;
}

const std::array<std::string, ZSail::kFrameCount>& frameNames() {
    static const std::array<std::string, ZSail::kFrameCount> names = [] {
        std::array<std::string, ZSail::kFrameCount> built;
        for (int i = 0; i < ZSail::kFrameCount; ++i) {
            char name[32];
            // Two pictures share each number: index 0 gives Sail_01_0.png, 1 gives Sail_01_5.png
            // and 38, the last, gives Sail_20_0.png.
            std::snprintf(name, sizeof name, "Sail_%02d_%c.png", 1 + i / 2, i % 2 == 0 ? '0' : '5');
            built[i] = name;
        }
        return built;
    }();
    return names;
}

// The table covers one turn; an angle outside it is the same angle one or more turns away.
float withinOneTurn(float angle) {
    // A full turn passes unreduced, since the table has a point of its own for it.
    if (angle >= 0.f && angle <= ZAngles::kTwoPi) {
        return angle;
    }
    float reduced = std::fmod(angle, ZAngles::kTwoPi);
    if (reduced < 0.f) {
        reduced += ZAngles::kTwoPi;
    }
    return reduced;
}

}  // namespace

ZSail::ZSail(eng::Node* layer, b2World* world, b2Body* hullBody, eng::Vec2 start)
    : m_sailSprite(nullptr), m_shownFrame(0), m_body(nullptr), m_mastJoint(nullptr) {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SailBoatImages.plist");
    for (int i = 0; i < kFrameCount; ++i) {
        m_frames[i] = eng::SpriteFrameCache::instance().spriteFrameByName(frameNames()[i]);
    }
    m_sailSprite = eng::Sprite::createWithSpriteFrame(m_frames[m_shownFrame].get());
    layer->addChild(m_sailSprite, kSailZOrder);
    m_sailSprite->setPosition(start);

    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    // Contacts and joint forces cannot turn the sail; its angle changes through SetAngle.
    bodyDef.fixedRotation = true;
    bodyDef.linearDamping = 0.f;
    bodyDef.angularDamping = 0.f;
    bodyDef.position = ZConfig::toMetres(start);
    m_body = world->CreateBody(&bodyDef);
    eng::PhysicsShapeCache::instance().addFixturesToBody(m_body, "Sail");
    m_sailSprite->setAnchorPoint(eng::PhysicsShapeCache::instance().anchorPointForShape("Sail"));

    b2RevoluteJointDef mast;
    // Initialize works out the anchors from where both bodies stand now, so the hull must already
    // be in its starting place.
    mast.Initialize(hullBody, m_body, m_body->GetPosition());
    mast.collideConnected = false;
    m_mastJoint = world->CreateJoint(&mast);
}

ZSail::~ZSail() = default;

void ZSail::update() {
    m_sailSprite->setPosition(ZConfig::toPoints(m_body->GetPosition()));
    m_sailSprite->setRotation(ZAngles::pictureRotation(m_body->GetAngle()));
}

float ZSail::GetAngle() const {
    return m_body->GetAngle();
}

void ZSail::SetAngle(float angle) {
    // The body turns about its origin, which is also the mast's anchor, so the joint stays
    // satisfied at any angle.
    m_body->SetTransform(m_body->GetPosition(), angle);
}

float ZSail::angleToWind(float sailAngle, b2Vec2 wind) {
    return angleToWindFrom(sailAngle, std::atan2(wind.y, wind.x));
}

float ZSail::angleToWindFrom(float sailAngle, float windDirection) {
    float a = std::fmod(sailAngle - windDirection, ZAngles::kTwoPi);
    // fmod keeps the sign of its first argument: a sail at 0.5 in a wind of direction 2.0 gives
    // -1.5, which becomes about 4.78.
    if (a < 0.f) {
        a += ZAngles::kTwoPi;
    }
    return a;
}

// The result is the sail's own angle less a quarter turn below half a turn, and plus a quarter
// turn from there on. With the wind at 0°, a sail at 45° is pushed towards -45° and one at 270°
// towards 360°, both downwind.
float ZSail::forceDirection(float windDirection, float angleToWind) {
    return angleToWind < ZAngles::kPi ? windDirection + (angleToWind - ZAngles::kHalfPi)
                                      : windDirection + (angleToWind + ZAngles::kHalfPi);
}

b2Vec2 ZSail::applyWind(b2Vec2 wind) {
    return applyWind(wind, std::atan2(wind.y, wind.x));
}

// For a wind of (5, 0) and the sail at 45° the coefficient is 4, the force 20 and its direction
// -45°, so about (14.1, -14.1) is returned.
b2Vec2 ZSail::applyWind(b2Vec2 wind, float windDirection) {
    const float strength = wind.Length();
    const float a = angleToWindFrom(GetAngle(), windDirection);
    const float direction = forceDirection(windDirection, a);
    const float force = windForceOnTheSail(a, strength);
    showWindOnPicture(a, strength);
    return b2Vec2(force * std::cos(direction), force * std::sin(direction));
}

void ZSail::showWindOnPicture(float angleToWind, float strength) {
    const float caught = 4.f * std::fabs(std::sin(angleToWind) * strength);
    const int frame = sailFrameIndex(caught);
    if (frame != m_shownFrame) {
        m_sailSprite->setSpriteFrame(m_frames[frame].get());
        m_shownFrame = frame;
    }
    // The picture is drawn for one side of the wind and mirrored for the other.
    if (angleToWind < ZAngles::kPi) {
        m_sailSprite->setScaleY(-1.f);
    } else {
        m_sailSprite->setScale(1.f);
    }
}

float ZSail::windForceOnTheSail(float angle, float strength) {
    float a = withinOneTurn(angle);
    // An infinite angle comes out of fmod as NaN and would match no interval, making the force
    // NaN; at 0 the coefficient is 0.
    if (std::isnan(a)) {
        a = 0.f;
    }
    const ForceTable& table = forceTable();
    int lo = 0;
    int hi = 0;
    for (int k = 0; k < kTablePoints; ++k) {
        const int next = (k + 1) % kTablePoints;
        if (table.angle[k] <= a && table.angle[next] > a) {
            lo = k;
            hi = next;
            break;
        }
    }
    if (lo == 0 && hi == 0) {
        // Only a sail exactly along the wind at a full turn is left: the last point of the table.
        lo = kTablePoints - 1;
    }
    // t is the weight of the lower point. At 67.5°, halfway between 45° (4) and 90° (1.5), t is
    // 0.5 and the coefficient 2.75. At a full turn lo is the last point and hi the first, which
    // gives t = 1 and no force.
    const float t = (table.angle[hi] - a) / (table.angle[hi] - table.angle[lo]);
    return (table.coefficient[lo] * t + (1.f - t) * table.coefficient[hi]) * strength;
}

const std::string& ZSail::sailSpriteName(float value) {
    return frameNames()[sailFrameIndex(value)];
}

const std::string& ZSail::frameName(int index) {
    return frameNames()[index];
}

int ZSail::sailFrameIndex(float value) {
    int index = kFrameCount - 1;
    // The limit, the step and kFrameCount belong together: 19 / 0.5 = 38 is the last index, so a
    // change to one alone could run past the pictures. A value of 7.3 gives index 14; NaN fails
    // the comparison and gets the fullest picture.
    if (value <= kFullestPictureValue) {
        index = value > 0.f ? static_cast<int>(value / kPictureStep) : 0;
    }
    return index;
}
