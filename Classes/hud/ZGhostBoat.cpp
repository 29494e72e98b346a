#include "hud/ZGhostBoat.h"

#include "app/ZAngles.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Sprite.h"
#include "race/ZGhostTrack.h"
#include "simulation/ZSail.h"

bool ZGhostBoat::init() {
    if (!eng::Node::init()) {
        return false;
    }
    const eng::PhysicsShapeCache& shapes = eng::PhysicsShapeCache::instance();
    m_hull = eng::Sprite::createWithSpriteFrameName("Boat.png");
    m_hull->setAnchorPoint(shapes.anchorPointForShape("Boat"));
    m_sail = eng::Sprite::createWithSpriteFrameName(ZSail::frameName(0));
    m_sail->setAnchorPoint(shapes.anchorPointForShape("Sail"));
    // The sail is over the hull, as on the player's boat.
    for (eng::Sprite* picture : {m_hull, m_sail}) {
        picture->setOpacity(kOpacity);
        picture->setColor(kTint);
        addChild(picture);
    }
    return true;
}

void ZGhostBoat::showSample(const ZGhostSample& sample) {
    // The mast stands at the hull body's origin, so both pictures turn about the same point.
    setPosition(sample.position);
    m_hull->setRotation(ZAngles::pictureRotation(sample.heading));
    m_sail->setRotation(ZAngles::pictureRotation(sample.sailAngle));
    if (sample.sailFrame != m_sailFrame) {
        m_sail->setSpriteFrame(ZSail::frameName(sample.sailFrame));
        m_sailFrame = sample.sailFrame;
    }
    m_sail->setScaleY(sample.sailMirrored ? -1.f : 1.f);
}
