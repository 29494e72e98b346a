// Sprites on the software renderer: where the pixels land for a given position, anchor, scale,
// rotation and flip, how colour, opacity and blending tint them, and how a sheet's sprites batch.
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// Draws sprites into a small scene and reads the pixels back to check placement, tint and
// batching. Each test starts with the frames of "sheet.plist" in the shared cache, makes a sprite
// by frame name, sets its properties, calls drawFrame() and then inspects litBox(), scenePixel()
// or the renderer's draw call count. Scene coordinates start at the lower left with y pointing up,
// and boxes include both end pixels. Most tests run a table of cases, each with a new sprite, so
// no property carries over from one case to the next.
class SpriteTest : public RenderTest {
protected:
    // The override hides the fixture's own SetUp, so it must be called here. A failed assertion at
    // this point keeps the test body from running without its frames.
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    }
};

TEST_F(SpriteTest, ContentSizeAndAnchorDefaults) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    // The default anchor is the centre, so a position given without an anchor places the middle of
    // the image.
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Sprite* whole = Sprite::create("sheet.png");
    EXPECT_EQ(whole->getContentSize(), Size(64, 32));
}

TEST_F(SpriteTest, PixelsLandWhereAnchorPositionAndScaleSay) {
    struct Case {
        const char* name;
        Vec2 position;
        Vec2 anchor;
        float scale;
        // Worked for the 16 x 16 red square: centred on 20 it starts at 20 - 8 = 12 and ends at 12
        // + 16 - 1 = 27. At half scale it is 8 wide, so around 32 it covers 28 to 35.
        Box expected;
    };
    const Case cases[] = {
        {"centred", {20, 20}, {0.5f, 0.5f}, 1.f, {12, 12, 27, 27}},
        {"by its lower-left corner", {5, 7}, {0, 0}, 1.f, {5, 7, 20, 22}},
        {"by its top-right corner", {40, 50}, {1, 1}, 1.f, {24, 34, 39, 49}},
        {"half size about its centre", {32, 32}, {0.5f, 0.5f}, 0.5f, {28, 28, 35, 35}},
        {"double size from its corner", {0, 0}, {0, 0}, 2.f, {0, 0, 31, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
        sprite->setPosition(c.position);
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        drawFrame(sprite);
        const Box box = litBox();
        EXPECT_EQ(box.minX, c.expected.minX);
        EXPECT_EQ(box.minY, c.expected.minY);
        EXPECT_EQ(box.maxX, c.expected.maxX);
        EXPECT_EQ(box.maxY, c.expected.maxY);
        // Taken from the box that was found; integer division gives (12 + 27) / 2 = 19 for the
        // first case, well inside the square.
        const Color4B centre = scenePixel((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2);
        EXPECT_EQ(centre.r, 255);
        EXPECT_EQ(centre.g, 0);
    }
}

// "halves.png" is red on its left half and blue on its right half.
TEST_F(SpriteTest, RotationIsClockwiseOnScreenAndFlipsMirror) {
    struct Case {
        const char* name;
        float rotation;
        bool flipX;
        bool flipY;
        // The samples lie 4 pixels either side of the centre, the middle of each 8-pixel half. A
        // clockwise quarter turn carries the left half from (28, 32) up to (32, 36).
        Vec2 redAt;
        Vec2 blueAt;
    };
    const Case cases[] = {
        {"upright", 0, false, false, {28, 32}, {36, 32}},
        {"quarter turn clockwise puts the left half on top", 90, false, false, {32, 36}, {32, 28}},
        {"quarter turn anticlockwise puts it below", -90, false, false, {32, 28}, {32, 36}},
        {"flipped horizontally", 0, true, false, {36, 32}, {28, 32}},
        {"flipped vertically keeps the sides", 0, false, true, {28, 32}, {36, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithSpriteFrameName("halves.png");
        sprite->setPosition(32, 32);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        drawFrame(sprite);
        const Color4B red = scenePixel(int(c.redAt.x), int(c.redAt.y));
        const Color4B blue = scenePixel(int(c.blueAt.x), int(c.blueAt.y));
        // Loose bounds tell red from blue without demanding exact values after a rotation.
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.b, 50);
        EXPECT_GT(blue.b, 200);
        EXPECT_LT(blue.r, 50);
    }
}

TEST_F(SpriteTest, ATrimmedFrameKeepsItsPlaceInTheUntrimmedImage) {
    // 8 x 8 pixels whose centre lies (2, -1) from the centre of a 12 x 12 image.
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 10);
    drawFrame(sprite);
    const Box box = litBox();
    // Centring 8 pixels in 12 leaves a margin of 2, and the offset of 2 makes it 4: 10 + 4 = 14,
    // ending at 21. Vertically the margin is 2 - 1 = 1, so the pixels run from 11 to 18.
    EXPECT_EQ(box.minX, 14);
    EXPECT_EQ(box.maxX, 21);
    EXPECT_EQ(box.minY, 11);
    EXPECT_EQ(box.maxY, 18);
}

TEST_F(SpriteTest, ColourOpacityAndAdditiveBlendTintTheImage) {
    struct Case {
        const char* name;
        Color3B color;
        uint8_t opacity;
        BlendMode blend;
        // The background matters for blending: additive green 100 over red 100 gives (100, 100,
        // 0), and opacity 0 must leave the clear colour untouched.
        Color4B clear;
        Color4B expected;
    };
    const Case cases[] = {
        {"tinted", {255, 0, 0}, 255, BlendMode::Normal, {0, 0, 0, 255}, {255, 0, 0, 255}},
        {"half transparent", {255, 255, 255}, 128, BlendMode::Normal, {0, 0, 0, 255}, {128, 128, 128, 255}},
        {"additive over red", {0, 100, 0}, 255, BlendMode::Additive, {100, 0, 0, 255}, {100, 100, 0, 255}},
        {"invisible", {255, 255, 255}, 0, BlendMode::Normal, {0, 0, 50, 255}, {0, 0, 50, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");  // white pixels
        sprite->setPosition(32, 32);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        sprite->setBlendMode(c.blend);
        drawFrame(sprite, c.clear);
        // The trimmed pixels are shifted by (2, -1) and cover 30 to 37 by 27 to 34 here, so this
        // point is inside them.
        const Color4B centre = scenePixel(33, 31);
        // Blending rounds to 8 bits, hence the tolerance of 2.
        EXPECT_NEAR(centre.r, c.expected.r, 2);
        EXPECT_NEAR(centre.g, c.expected.g, 2);
        EXPECT_NEAR(centre.b, c.expected.b, 2);
    }
}

TEST_F(SpriteTest, ChangingTheFrameOrRegionChangesSizeAndPixels) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    // The sprite stays at the origin, so a centred anchor would push three quarters of it off the
    // scene and halve the measured width.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setSpriteFrame("blue.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::instance().spriteFrameByName("blue.png")));
    drawFrame(sprite);
    EXPECT_EQ(litBox().width(), 8);
    EXPECT_GT(scenePixel(4, 4).b, 200);

    // The right half of "halves.png" alone: blue, 8 wide.
    sprite->setSpriteFrame("halves.png");
    // The region is given in atlas pixels, not relative to the current frame: "halves.png" starts
    // at x = 42 and its right half at 42 + 8 = 50.
    sprite->setTextureRect(Rect(50, 14, 8, 16));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 16));
    drawFrame(sprite);
    EXPECT_EQ(litBox().width(), 8);
    EXPECT_EQ(litBox().height(), 16);
    EXPECT_GT(scenePixel(1, 1).b, 200);
    EXPECT_LT(scenePixel(1, 1).r, 50);
}

TEST_F(SpriteTest, AMissingImageOrFrameGivesAnEmptySpriteAndALogLine) {
    struct Case {
        const char* name;
        // A plain function pointer, so the sprite is made inside the loop, once the log capture is
        // in place.
        Sprite* (*make)();
        const char* logged;
    };
    const Case cases[] = {
        {"unknown frame", [] { return Sprite::createWithSpriteFrameName("nope.png"); }, "nope.png"},
        {"missing file", [] { return Sprite::create("nowhere.png"); }, "nowhere.png"},
        {"broken file", [] { return Sprite::create("broken.png"); }, "broken.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Sprite* sprite = c.make();
        // Failure gives an empty sprite rather than null, so callers can go on setting properties
        // and drawing it.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size());
        EXPECT_EQ(sprite->getTexture(), nullptr);
        sprite->setPosition(32, 32);
        drawFrame(sprite);
        EXPECT_TRUE(litBox().empty());
        EXPECT_EQ(renderer().drawCallsLastFrame(), 0);
        // The one line comes from creation; drawing the empty sprite must add none.
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(SpriteTest, SpritesOfOneSheetShareOneDrawCall) {
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("other.plist"));
    struct Case {
        const char* name;
        std::vector<const char*> frames;
        // A change of texture ends a batch. Red, yellow, green needs 3 calls although red and
        // green share an atlas, because batching keeps the child order; red, green, yellow, yellow
        // needs 2.
        int expectedCalls;
    };
    const std::vector<Case> cases = {
        {"one sheet", {"red.png", "green.png", "blue.png", "halves.png", "red.png", "trimmed.png"}, 1},
        {"second sheet in between", {"red.png", "yellow.png", "green.png"}, 3},
        {"second sheet after", {"red.png", "green.png", "yellow.png", "yellow.png"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = Node::create();
        float x = 4;
        for (const char* frame : c.frames) {
            Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
            sprite->setPosition(x, 32);
            root->addChild(sprite);
            // Steps of 9 are less than the 16-pixel width of the larger frames, so neighbours such
            // as "halves.png" and the second "red.png" overlap and their drawing order counts.
            x += 9;
        }
        drawFrame(root);
        EXPECT_EQ(renderer().drawCallsLastFrame(), c.expectedCalls);
    }
}

}  // namespace
}  // namespace eng::test
