// Frame animations on sprites, stepped through the action manager as the frame loop does.
#include "engine/ActionComposite.h"
#include "engine/ActionManager.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// The tests run a three-frame animation on a sprite, advance the shared action manager in small
// fixed steps and ask the sprite which frame it shows. The fixture loads the sheet before looking
// up frames by name, and puts the sprite on stage before a test runs an action. Teardown goes the
// other way: actions first, then sprite and animation, and last the base class, which empties the
// caches and destroys the renderer.
class AnimateTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
        m_sprite = Sprite::createWithSpriteFrameName("halves.png");
        m_sprite->onEnter();  // actions run only on the stage
        m_animation = Animation::create({frame("red.png"), frame("green.png"), frame("blue.png")}, 0.05f);
    }
    void TearDown() override {
        ActionManager::instance().removeAllActions();
        m_sprite->onExit();
        m_sprite = nullptr;
        m_animation = nullptr;
        RenderTest::TearDown();
    }
    static SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }
    static SpriteFrame* frame(const char* name) { return cache().spriteFrameByName(name); }

    // Advances the actions in frames of 1/100 s.
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest step, so a product such as 2.9999 still gives three
        // updates.
        for (int i = 0; i < int(seconds * 100 + 0.5f); ++i) ActionManager::instance().update(0.01f);
    }
    std::string shown() const {
        for (const char* name : {"red.png", "green.png", "blue.png", "halves.png"}) {
            if (m_sprite->isFrameDisplayed(frame(name))) return name;
        }
        return "?";
    }

    RefPtr<Sprite> m_sprite;
    RefPtr<Animation> m_animation;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayAndTheLastOneStays) {
    EXPECT_FLOAT_EQ(m_animation->getDuration(), 0.15f);
    Animate* animate = Animate::create(m_animation.get());
    m_sprite->runAction(animate);
    struct Step {
        float after;  // seconds since the previous step
        const char* expected;
    };
    // The samples fall at 0.01, 0.04, 0.06, 0.09, 0.11 and 0.61 s, on both sides of the changes at
    // 0.05 and 0.10 but not on them, where summed float steps could go either way.
    const Step steps[] = {{0.01f, "red.png"},   {0.03f, "red.png"},  {0.02f, "green.png"},
                          {0.03f, "green.png"}, {0.02f, "blue.png"}, {0.5f, "blue.png"}};
    float time = 0;
    for (const Step& step : steps) {
        advance(step.after);
        time += step.after;
        SCOPED_TRACE(testing::Message() << "at " << time << " s");
        EXPECT_EQ(shown(), step.expected);
    }
    EXPECT_EQ(m_sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(m_sprite->getContentSize(), Size(8, 8));
}

TEST_F(AnimateTest, RepeatedForeverItStartsOverAfterTheLastFrame) {
    m_sprite->runAction(RepeatForever::create(Animate::create(m_animation.get())));
    // One pass lasts 0.15 s, so 0.16 is 0.01 into the second pass, and 0.05 more is 0.06 into it,
    // on green.
    advance(0.16f);
    EXPECT_EQ(shown(), "red.png");
    advance(0.05f);
    EXPECT_EQ(shown(), "green.png");
    advance(3.0f);
    EXPECT_EQ(m_sprite->numberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, TheAnimationOutlivesTheFramesCacheEntries) {
    m_sprite->runAction(Animate::create(m_animation.get()));
    m_animation = nullptr;
    // With the fixture's reference gone, the pool drained and the cache emptied next, the running
    // action is what must keep the animation and its frames alive.
    ReleasePool::drain();
    cache().removeAll();
    advance(0.06f);
    EXPECT_EQ(m_sprite->getContentSize(), Size(16, 16));  // the green frame, kept by the animation
    EXPECT_NE(m_sprite->getTexture(), nullptr);
}

TEST_F(AnimateTest, NoAnimationOrANodeThatIsNoSpriteIsReported) {
    LogCapture log;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    RefPtr<Node> node = Node::create();
    node->onEnter();
    node->runAction(Animate::create(m_animation.get()));
    // Twenty updates run past the animation's 0.15 s, yet the wrong kind of node adds just one
    // line.
    advance(0.2f);
    EXPECT_EQ(log.lines.size(), 2u);
    node->onExit();
}

TEST_F(AnimateTest, NullFramesAreLeftOut) {
    LogCapture log;
    Animation* animation =
        Animation::create({frame("red.png"), frame("missing.png"), frame("blue.png")}, 0.05f);
    EXPECT_EQ(animation->getFrames().size(), 2u);
    // Two frames remain of three, so the duration is 2 x 0.05.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.1f);
}

}  // namespace
}  // namespace eng::test
