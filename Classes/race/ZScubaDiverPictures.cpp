/*
 * Builds the divers' animations from one sprite sheet and keeps them for sharing. Each accessor
 * goes through load(), which does its work on the first call only, so callers need no set-up step
 * and later divers cost no lookups by name.
 */
#include "race/ZScubaDiverPictures.h"

#include <cstdio>
#include <vector>

#include "engine/Animation.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "race/ZScubaDiver.h"

namespace {
constexpr float kFrameDelay = 0.05f;
constexpr const char* kSheet = "ScubaDiver.plist";
constexpr const char* kEmergingFrames = "stage/emergingScubaDiver%02d.png";
constexpr const char* kFloatingFrames = "stage/floatingScubaDiver%02d.png";

// Frames 1 … `count` of `format`; null where the cache has none of that name.
std::vector<eng::SpriteFrame*> frames(const char* format, int count) {
    std::vector<eng::SpriteFrame*> result;
    for (int number = 1; number <= count; ++number) {
        // Numbers are padded to two digits: 1 gives "01" and 18 gives "18".
        char name[64];
        std::snprintf(name, sizeof name, format, number);
        result.push_back(eng::SpriteFrameCache::instance().spriteFrameByName(name));
    }
    return result;
}
}  // namespace

// Defined here, with the destructor, because the header only forward-declares the types its RefPtr
// members hold.
ZScubaDiverPictures::ZScubaDiverPictures() = default;

ZScubaDiverPictures::~ZScubaDiverPictures() = default;

void ZScubaDiverPictures::load() {
    if (m_loaded) {
        return;
    }
    // Set before the work, so a missing sheet is not looked for again at every accessor call.
    m_loaded = true;
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    const std::vector<eng::SpriteFrame*> emerging =
        frames(kEmergingFrames, ZScubaDiver::SCUBA_DIVER_EMERGING_FRAMES);
    // The vector has 18 places even when frames are missing, so front() exists but may be null.
    m_firstFrame = emerging.front();
    m_emerging = eng::Animation::create(emerging, kFrameDelay);
    m_sinking = eng::Animation::create(std::vector<eng::SpriteFrame*>(emerging.rbegin(), emerging.rend()),
                                       kFrameDelay);

    const std::vector<eng::SpriteFrame*> rising =
        frames(kFloatingFrames, ZScubaDiver::SCUBA_DIVER_FLOATING_FRAMES);
    std::vector<eng::SpriteFrame*> floating = rising;
    // Frame 19 shows twice at the turn, and frame 1 twice when the animation repeats. With all
    // frames present a cycle has 38 of them and lasts 1.9 seconds.
    floating.insert(floating.end(), rising.rbegin(), rising.rend());
    m_floating = eng::Animation::create(floating, kFrameDelay);
}

eng::SpriteFrame* ZScubaDiverPictures::firstFrame() {
    load();
    return m_firstFrame.get();
}

eng::Animation* ZScubaDiverPictures::emerging() {
    load();
    return m_emerging.get();
}

eng::Animation* ZScubaDiverPictures::floating() {
    load();
    return m_floating.get();
}

eng::Animation* ZScubaDiverPictures::sinking() {
    load();
    return m_sinking.get();
}
