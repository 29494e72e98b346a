/*
 * Gives the starfish its sounds and movements. While afloat its sprite runs an endless turning
 * action; both ways of removing it stop that action first, then a timeout takes the sprite away at
 * once, while a hit sends it on a last flight that ends by removing it.
 */
#include "race/ZStarfish.h"

#include "app/ZAudioManager.h"
#include "engine/Actions.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "simulation/ZZoomableLayer.h"

namespace {
constexpr float kTurnPause = 1.f;
constexpr float kTurnDuration = 2.f;
constexpr float kTurnDegrees = 1080.f;
constexpr float kTurnEaseRate = 1.5f;
constexpr float kFlightDuration = 1.5f;
constexpr float kFlightDegrees = 1440.f;
constexpr float kFlightEaseRate = 2.5f;
}  // namespace

eng::Sprite* ZStarfish::createFloatingObjectSprite() {
    ZAudioManager::getInstance()->playEffect(ZAudioManager::STARFISH_ENTER_SOUND, false);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("starfish.png");
    // One cycle lasts 6 seconds: a pause of 1, three full turns in 2, another pause, and three
    // turns back. The turns cancel out, so each cycle starts from the same angle.
    eng::Sequence* turns = eng::Sequence::create(
        {eng::DelayTime::create(kTurnPause),
         eng::EaseInOut::create(eng::RotateBy::create(kTurnDuration, kTurnDegrees), kTurnEaseRate),
         eng::DelayTime::create(kTurnPause),
         eng::EaseInOut::create(eng::RotateBy::create(kTurnDuration, -kTurnDegrees), kTurnEaseRate)});
    sprite->runAction(eng::RepeatForever::create(turns));
    return sprite;
}

void ZStarfish::collisionWithBoat(long extraTime) {
    ZFloatingObject::collisionWithBoat(extraTime);
    ZAudioManager::getInstance()->playEffect(ZAudioManager::STARFISH_COLLISION_SOUND, false);
}

void ZStarfish::removeFloatingObjectSpriteForTimeout(eng::Sprite* sprite) {
    // The turning repeats forever and would not end by itself.
    sprite->stopAllActions();
    sprite->removeFromParent(true);
}

void ZStarfish::removeFloatingObjectSpriteForCollision(eng::Sprite* sprite) {
    // The starfish spins away to the middle of the top edge of the screen.
    sprite->stopAllActions();
    const float halfHeight = eng::SceneManager::instance().getWinSize().height * 0.5f;
    // Worked out once, at the hit, in the layer's coordinates: if the view moves during the
    // flight, the target does not follow it.
    const eng::Vec2 target = layer()->translateOfZoomPoint(eng::Vec2(0.f, halfHeight));
    // Both parts last 1.5 seconds, so the four turns end as the sprite arrives. Both start slowly
    // and gather speed.
    eng::Spawn* flight = eng::Spawn::create(
        {eng::EaseIn::create(eng::RotateBy::create(kFlightDuration, kFlightDegrees), kFlightEaseRate),
         eng::EaseIn::create(eng::MoveTo::create(kFlightDuration, target), kFlightEaseRate)});
    // The removal waits for the flight, since a sequence runs its actions one after the other.
    sprite->runAction(eng::Sequence::create({flight, eng::RemoveSelf::create()}));
}
