#include "ZScubaDiver.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ZAudioManager.h"
#include "ZBoat.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr float kFrameDelay = 0.05f;
constexpr uint32_t kFloatingRepeats = 2147483647u;

eng::SpriteFrame* frameNamed(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return eng::SpriteFrameCache::instance().spriteFrameByName(name);
}

// Frames `first` to `last` of `format`, counting down when last < first.
std::vector<eng::SpriteFrame*> frames(const char* format, int first, int last) {
    std::vector<eng::SpriteFrame*> result;
    const int step = last >= first ? 1 : -1;
    for (int number = first; number != last + step; number += step) {
        result.push_back(frameNamed(format, number));
    }
    return result;
}

constexpr const char* kEmergingFrames = "stage/emergingScubaDiver%02d.png";
constexpr const char* kFloatingFrames = "stage/floatingScubaDiver%02d.png";
}  // namespace

int ZScubaDiver::zOrder() const {
    // The divers have a sheet of their own: with the wake (always on the field before them, so drawn
    // after it), under the other floating objects.
    return ZBoat::kWakeZOrder;
}

eng::Sprite* ZScubaDiver::createFloatingObjectSprite() {
    ZAudioManager::getInstance()->playEffect(ZAudioManager::BUBBLES_SOUND, false);
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("ScubaDiver.plist");
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("stage/emergingScubaDiver01.png");

    eng::Animation* emerging =
        eng::Animation::create(frames(kEmergingFrames, 1, SCUBA_DIVER_EMERGING_FRAMES), kFrameDelay);
    // Up and down the floating frames: 1 … 19, then 19 … 1.
    const std::vector<eng::SpriteFrame*> up = frames(kFloatingFrames, 1, SCUBA_DIVER_FLOATING_FRAMES);
    std::vector<eng::SpriteFrame*> floatingFrames = up;
    floatingFrames.insert(floatingFrames.end(), up.rbegin(), up.rend());
    eng::Animation* floating = eng::Animation::create(floatingFrames, kFrameDelay);

    sprite->runAction(
        eng::Sequence::create({eng::Animate::create(emerging),
                               eng::Repeat::create(eng::Animate::create(floating), kFloatingRepeats)}));
    return sprite;
}

void ZScubaDiver::collisionWithBoat(long extraTime) {
    ZFloatingObject::collisionWithBoat(extraTime);
    ZAudioManager::getInstance()->playEffect(ZAudioManager::IRON_BUBBLES_SOUND, false);
}

void ZScubaDiver::removeFloatingObjectSpriteForTimeout(eng::Sprite* sprite) {
    // The diver sinks: the emerging frames backwards, then the sprite goes.
    sprite->stopAllActions();
    eng::Animation* sinking =
        eng::Animation::create(frames(kEmergingFrames, SCUBA_DIVER_EMERGING_FRAMES, 1), kFrameDelay);
    sprite->runAction(eng::Sequence::create({eng::Animate::create(sinking), eng::RemoveSelf::create()}));
}

void ZScubaDiver::removeFloatingObjectSpriteForCollision(eng::Sprite* sprite) {
    removeFloatingObjectSpriteForTimeout(sprite);
}
