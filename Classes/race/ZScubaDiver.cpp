#include "race/ZScubaDiver.h"

#include <cstdint>

#include "app/ZAudioManager.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Sprite.h"
#include "race/ZScubaDiverPictures.h"
#include "simulation/ZBoat.h"

namespace {
constexpr uint32_t kFloatingRepeats = 2147483647u;
}  // namespace

int ZScubaDiver::zOrder() const {
    // The divers have a sheet of their own: with the wake (always on the field before them, so drawn
    // after it), under the other floating objects.
    return ZBoat::kWakeZOrder;
}

eng::Sprite* ZScubaDiver::createFloatingObjectSprite() {
    ZAudioManager::getInstance()->playEffect(ZAudioManager::BUBBLES_SOUND, false);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(m_pictures.firstFrame());
    sprite->runAction(eng::Sequence::create(
        {eng::Animate::create(m_pictures.emerging()),
         eng::Repeat::create(eng::Animate::create(m_pictures.floating()), kFloatingRepeats)}));
    return sprite;
}

void ZScubaDiver::collisionWithBoat(long extraTime) {
    ZFloatingObject::collisionWithBoat(extraTime);
    ZAudioManager::getInstance()->playEffect(ZAudioManager::IRON_BUBBLES_SOUND, false);
}

void ZScubaDiver::removeFloatingObjectSpriteForTimeout(eng::Sprite* sprite) {
    // The diver sinks: the emerging frames backwards, then the sprite goes.
    sprite->stopAllActions();
    sprite->runAction(
        eng::Sequence::create({eng::Animate::create(m_pictures.sinking()), eng::RemoveSelf::create()}));
}

void ZScubaDiver::removeFloatingObjectSpriteForCollision(eng::Sprite* sprite) {
    removeFloatingObjectSpriteForTimeout(sprite);
}
