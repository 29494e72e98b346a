/*
 * Checks the pictures a scuba diver is animated with. Frames have no readable name of their own
 * here, so each frame pointer is looked up in the sprite frame cache and turned back into its
 * sheet name, and those lists are compared with the expected runs. The fixture holds one
 * ZScubaDiverPictures that outlives the divers built on it, which lets the last test purge the
 * cache between two divers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "game/race_field_fixture.h"
#include "race/ZRandom.h"
#include "race/ZScubaDiver.h"
#include "race/ZScubaDiverPictures.h"

namespace {

// The number is padded to two digits: "emerging" and 1 give "stage/emergingScubaDiver01.png".
std::string frameName(const char* kind, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "stage/%sScubaDiver%02d.png", kind, number);
    return name;
}

// The names of an animation's frames, as the sheet calls them.
std::vector<std::string> namesOf(const eng::Animation* animation) {
    std::vector<std::string> names;
    for (const auto& frame : animation->getFrames()) {
        // A frame that matches no cached one by address stays "?", so it shows up as a mismatch in
        // the comparison.
        std::string found = "?";
        for (const char* kind : {"emerging", "floating"}) {
            for (int number = 1; number <= 20; ++number) {
                // The presence check comes first because the loop tries numbers up to 20 for both
                // kinds, whether or not the sheet has them.
                if (eng::SpriteFrameCache::instance().hasSpriteFrame(frameName(kind, number)) &&
                    eng::SpriteFrameCache::instance().spriteFrameByName(frameName(kind, number)) ==
                        frame.get()) {
                    found = frameName(kind, number);
                }
            }
        }
        names.push_back(found);
    }
    return names;
}

// Both ends are included and the direction follows from their order: 18 to 1 steps by -1 and stops
// on reaching 0.
std::vector<std::string> range(const char* kind, int first, int last) {
    std::vector<std::string> names;
    const int step = last >= first ? 1 : -1;
    for (int number = first; number != last + step; number += step) {
        names.push_back(frameName(kind, number));
    }
    return names;
}

class ScubaDiverPictures : public FieldTest {
protected:
    std::unique_ptr<ZScubaDiver> laidOutDiver() {
        auto diver = std::make_unique<ZScubaDiver>(m_pictures);
        ZRandom random(5);
        diver->initializeLayout(m_layer, m_world.get(), eng::Vec2(0.f, 0.f), eng::Vec2(0.f, 1200.f), random);
        return diver;
    }

    // The event sequence's reading, shared by the divers it makes.
    ZScubaDiverPictures m_pictures;
};

TEST_F(ScubaDiverPictures, TheAnimationsRunTheSheetsFramesInTheirOrder) {
    ZScubaDiverPictures& pictures = m_pictures;
    ASSERT_NE(pictures.emerging(), nullptr);
    EXPECT_EQ(namesOf(pictures.emerging()), range("emerging", 1, 18));
    EXPECT_EQ(namesOf(pictures.sinking()), range("emerging", 18, 1));
    // Floating goes up and comes back with frame 19 shown twice in a row at the turn: 19 + 19 = 38
    // frames.
    std::vector<std::string> upAndDown = range("floating", 1, 19);
    const std::vector<std::string> down = range("floating", 19, 1);
    upAndDown.insert(upAndDown.end(), down.begin(), down.end());
    EXPECT_EQ(namesOf(pictures.floating()), upAndDown);
    EXPECT_EQ(pictures.firstFrame(),
              eng::SpriteFrameCache::instance().spriteFrameByName(frameName("emerging", 1)));
    for (const eng::Animation* animation : {pictures.emerging(), pictures.floating(), pictures.sinking()}) {
        EXPECT_FLOAT_EQ(animation->getDelayPerFrame(), 0.05f);
    }
}

TEST_F(ScubaDiverPictures, DiversOfOneFieldShareOneReadingThatAPurgeBetweenThemLeavesAlive) {
    const eng::SpriteFrame* first = nullptr;
    {
        auto diver = laidOutDiver();
        first = diver->sprite()->displayFrame();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, m_pictures.firstFrame());
        // The layer must let go of the sprite too, and the pool must be drained before the purge;
        // otherwise a leftover reference could keep the frames alive and hide what the pictures
        // hold.
        diver->sprite()->removeFromParent(true);
    }
    eng::ReleasePool::drain();
    // No diver shows a frame now; the frames the field's pictures hold stay in the cache all the same.
    eng::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    ASSERT_TRUE(eng::SpriteFrameCache::instance().hasSpriteFrame(frameName("emerging", 1)));
    // The same address means the frame was kept, not loaded again.
    EXPECT_EQ(eng::SpriteFrameCache::instance().spriteFrameByName(frameName("emerging", 1)), first);
    EXPECT_EQ(namesOf(m_pictures.sinking()), range("emerging", 18, 1));

    auto next = laidOutDiver();
    EXPECT_EQ(next->sprite()->displayFrame(), first);
    EXPECT_EQ(next->sprite()->numberOfRunningActions(), 1u);
}

}  // namespace
