// TrueType labels: sizes fitted to the text or fixed, alignment and wrapping in a box, tint, a label
// rewritten every frame that must not pile up textures, and missing fonts.
#include "engine/Label.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

constexpr const char* kFont = "DejaVuSansMono.ttf";

using LabelTest = RenderTest;

TEST_F(LabelTest, WithoutABoxTheLabelIsAsLargeAsItsText) {
    Label* one = Label::create("Hello", kFont, 20);
    Label* two = Label::create("HelloHello", kFont, 20);
    EXPECT_GT(one->getContentSize().width, 20);
    EXPECT_NEAR(two->getContentSize().width, 2 * one->getContentSize().width, 2);
    EXPECT_EQ(one->getContentSize().height, two->getContentSize().height);
    EXPECT_EQ(one->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(one->getFontSize(), 20);
    // Each line break adds a line.
    Label* lines = Label::create("Hello\nHello\nHello", kFont, 20);
    EXPECT_NEAR(lines->getContentSize().height, 3 * one->getContentSize().height, 2);
    EXPECT_EQ(lines->getContentSize().width, one->getContentSize().width);
    // A final line break starts an empty line; it draws nothing of its own.
    Label* trailing = Label::create("Hello\n", kFont, 20);
    EXPECT_EQ(trailing->getContentSize(),
              Size(one->getContentSize().width, 2 * one->getContentSize().height));
    EXPECT_EQ(trailing->getTextureRect().size.width, one->getTextureRect().size.width);
}

TEST_F(LabelTest, AFixedBoxIsTheContentSizeAndAFixedWidthWrapsIntoMoreLines) {
    Label* boxed = Label::create("Hi", kFont, 20, Size(200, 100), TextHAlignment::Left);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 100));

    const float lineHeight = Label::create("x", kFont, 20)->getContentSize().height;
    struct Case {
        const char* text;
        int lines;
    };
    const Case cases[] = {
        {"aa bb", 1},
        {"aa bb cc dd", 2},
        {"aa bb cc dd ee ff gg", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Six glyphs of this font fit in 72 units: two words of two letters and the space after them.
        Label* label = Label::create(c.text, kFont, 20, Size(72, 0), TextHAlignment::Left);
        EXPECT_EQ(label->getContentSize().width, 72);
        EXPECT_NEAR(label->getContentSize().height, c.lines * lineHeight, 2);
    }
}

TEST_F(LabelTest, AWordWiderThanTheBoxIsCutBetweenCharacters) {
    const float lineHeight = Label::create("x", kFont, 20)->getContentSize().height;
    // Three glyphs fit in 36 units.
    Label* label = Label::create("abcdefghij", kFont, 20, Size(36, 0), TextHAlignment::Left);
    EXPECT_NEAR(label->getContentSize().height, 4 * lineHeight, 2);
    EXPECT_LE(label->getTextSize().width, 36);
    Label* mixed = Label::create("ab abcdefgh", kFont, 20, Size(36, 0), TextHAlignment::Left);
    EXPECT_NEAR(mixed->getContentSize().height, 4 * lineHeight, 2);  // ab / abc / def / gh
    // Letters of two bytes each are counted as letters: six of them, two lines of three.
    Label* accented = Label::create("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", kFont, 20,
                                    Size(36, 0), TextHAlignment::Left);
    EXPECT_NEAR(accented->getContentSize().height, 2 * lineHeight, 2);
}

TEST_F(LabelTest, GlyphsFollowThePixelScaleWhileSizesStayInDesignUnits) {
    Label* plain = Label::create("Wind 5.0\nrising", kFont, 16, Size(80, 0), TextHAlignment::Center);
    const Size designSize = plain->getContentSize();
    ASSERT_NE(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getTextureRect().size.width, plain->getTextSize().width);

    // Twice as many pixels per unit: the same layout, glyphs rendered about twice as large (hinting
    // rounds glyph widths differently at each size).
    renderer().setViewport(Rect(0, 0, 64, 64), Size(32, 32));
    Label* sharp = Label::create("Wind 5.0\nrising", kFont, 16, Size(80, 0), TextHAlignment::Center);
    EXPECT_EQ(sharp->getContentSize(), designSize);
    EXPECT_EQ(sharp->getTextSize(), plain->getTextSize());
    EXPECT_NEAR(sharp->getTextureRect().size.width, 2 * sharp->getTextSize().width,
                0.1 * sharp->getTextSize().width);
    const float sharpWidth = sharp->getTextureRect().size.width;

    // A label made before the window changed renders its glyphs again when drawn, keeping its size
    // and its one texture.
    RefPtr<Label> older = plain;
    ReleasePool::drain();
    const int alive = Texture::liveCount();
    drawFrame(older.get());
    EXPECT_EQ(older->getTextureRect().size.width, sharpWidth);
    EXPECT_EQ(older->getContentSize(), designSize);
    EXPECT_EQ(Texture::liveCount(), alive);
    drawFrame(older.get());
    EXPECT_EQ(Texture::liveCount(), alive);
}

TEST_F(LabelTest, TextSitsInItsBoxAsTheAlignmentsSay) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        int centreX;  // expected centre of the lit pixels, scene coordinates
        int centreY;
    };
    using H = TextHAlignment;
    using V = TextVAlignment;
    const Case cases[] = {
        {H::Left, V::Top, 7, 55},      {H::Center, V::Top, 32, 55},    {H::Right, V::Top, 57, 55},
        {H::Left, V::Center, 7, 32},   {H::Center, V::Center, 32, 32}, {H::Right, V::Bottom, 57, 9},
        {H::Center, V::Bottom, 32, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        Label* label = Label::create("HH", kFont, 16, Size(64, 64), c.h, c.v);
        label->setAnchorPoint(Vec2(0, 0));
        drawFrame(label);
        const Box box = litBox();
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR((box.minX + box.maxX) / 2, c.centreX, 4);
        EXPECT_NEAR((box.minY + box.maxY) / 2, c.centreY, 5);
    }
}

TEST_F(LabelTest, TextTallerThanItsBoxIsCutAtTheBox) {
    Label* label = Label::create("HHHH\nHHHH\nHHHH\nHHHH", kFont, 16, Size(64, 20), TextHAlignment::Left,
                                 TextVAlignment::Top);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 20);
    drawFrame(label);
    const Box box = litBox();
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.minY, 20);
    EXPECT_LE(box.maxY, 39);
}

TEST_F(LabelTest, ColourTintsTheWhiteGlyphs) {
    Label* label = Label::create("HH", kFont, 30);
    label->setPosition(32, 32);
    label->setColor(Color3B{255, 0, 0});
    drawFrame(label);
    int redPixels = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color4B c = scenePixel(x, y);
            EXPECT_EQ(c.g, 0);
            EXPECT_EQ(c.b, 0);
            redPixels += c.r > 200;
        }
    }
    EXPECT_GT(redPixels, 20);
}

// White text over white: only its shadow shows, dark, down and to the right of where the glyphs are,
// drawn in the text's own draw call.
TEST_F(LabelTest, AShadowDrawsTheGlyphsAgainOffsetAndDarkInTheSameBatch) {
    Label* plain = Label::create("HH", kFont, 30);
    plain->setPosition(40, 40);
    drawFrame(plain, Color4B{255, 255, 255, 255});
    const int plainCalls = renderer().drawCallsLastFrame();
    int darkWithout = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) darkWithout += scenePixel(x, y).r < 100;
    EXPECT_EQ(darkWithout, 0);

    Label* shadowed = Label::create("HH", kFont, 30);
    shadowed->setPosition(40, 40);
    shadowed->setShadow(Vec2(3, -3), Color4B{10, 20, 40, 255});
    drawFrame(shadowed, Color4B{255, 255, 255, 255});
    EXPECT_EQ(renderer().drawCallsLastFrame(), plainCalls);
    int dark = 0;
    float darkX = 0, darkY = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (scenePixel(x, y).r < 100) {
                ++dark;
                darkX += x;
                darkY += y;
            }
        }
    }
    ASSERT_GT(dark, 20);
    // The glyphs cover the shadow where they overlap it; what shows lies right of and below the middle.
    EXPECT_GT(darkX / dark, 40.f);
    EXPECT_LT(darkY / dark, 40.f);
}

TEST_F(LabelTest, ATextChangedOnEveryFrameKeepsOneTextureAlive) {
    RefPtr<Label> label = Label::create("time 00:00:000", kFont, 20);
    label->getTexture();  // rendered, so the text atlas exists
    ReleasePool::drain();
    const int alive = Texture::liveCount();
    for (int i = 0; i < 1000; ++i) {
        label->setString("time " + std::to_string(i));
        drawFrame(label.get());
        ReleasePool::drain();
    }
    EXPECT_EQ(Texture::liveCount(), alive);
    EXPECT_EQ(label->getString(), "time 999");
    EXPECT_NEAR(label->getContentSize().width, Label::create("time 999", kFont, 20)->getContentSize().width,
                0.5);
}

TEST_F(LabelTest, AClockWhoseDigitsChangeLooksAsALabelMadeWithItsText) {
    // Changed digits in a fixed-width font keep the layout without measuring it again; anything else,
    // or a font whose digits differ in width, is laid out anew.
    const std::string proportional = std::string(BRISAVEL_DEFAULT_ASSET_DIR) + "/fonts/commando.ttf";
    struct Case {
        const char* font;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {kFont, "time 00:00.00", "time 01:47.93"}, {kFont, "time 00:00.00", "time 00:00.0"},  // shorter
        {kFont, "wind 5.0", "wind 12.5"},                                                     // longer
        {kFont, "time 0:0", "time 0 0"},                                                      // not a digit
        {proportional.c_str(), "111", "888"},      {proportional.c_str(), "time 11:11", "time 00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << ": " << c.from << " -> " << c.to);
        RefPtr<Label> clock = Label::create(c.from, c.font, 20);
        clock->setAnchorPoint(Vec2(0, 0));
        drawFrame(clock.get());
        clock->setString(c.to);
        RefPtr<Label> fresh = Label::create(c.to, c.font, 20);
        fresh->setAnchorPoint(Vec2(0, 0));
        EXPECT_EQ(clock->getString(), c.to);
        EXPECT_EQ(clock->getContentSize(), fresh->getContentSize());
        EXPECT_EQ(clock->getTextSize(), fresh->getTextSize());
        drawFrame(clock.get());
        std::vector<Color4B> shown;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) shown.push_back(scenePixel(x, y));
        drawFrame(fresh.get());
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += scenePixel(x, y) != shown[size_t(y * kWidth + x)];
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(LabelTest, EmptyTextHasALineOfHeightAndNoWidth) {
    Label* label = Label::create("", kFont, 20);
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_GT(label->getContentSize().height, 0);
    drawFrame(label);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 0);
    label->setString("abc");
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelTest, AMissingFontLogsOnceAndGivesEmptyLabels) {
    LogCapture log;
    Label* first = Label::create("Hello", "fonts/none.ttf", 20);
    Label* second = Label::create("World", "fonts/none.ttf", 20);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getContentSize(), Size());
    EXPECT_EQ(first->getString(), "Hello");
    first->setString("again");
    drawFrame(first);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("fonts/none.ttf"));
}

// A font cut to ASCII (as the page's fonts are cut to Latin) meets a name typed in another script: the
// label keeps the text and draws each missing character as the stand-in the font has, not as the
// font's box, and logs nothing. The two fonts are DejaVu Sans Mono cut by fonttools' pyftsubset to
// ASCII and U+FFFD, and to ASCII alone.
TEST_F(LabelTest, ACharacterTheFontLacksIsDrawnAsAStandIn) {
    struct Case {
        const char* font;
        const char* drawnAs;
    };
    const Case cases[] = {
        {"AsciiOnly.ttf", "Zo\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD !"},  // U+FFFD
        {"AsciiOnlyNoReplacement.ttf", "Zo? ?? !"},
    };
    const auto framePixels = [this] {
        std::vector<Color4B> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(scenePixel(x, y));
        return pixels;
    };
    const std::string typed = "Zo\xC3\xAB \xD0\x94\xE4\xB8\xAD !";  // "Zoë Д中 !"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        LogCapture log;
        Label* expected = Label::create(c.drawnAs, c.font, 10);
        drawFrame(expected);
        const std::vector<Color4B> expectedPixels = framePixels();
        ASSERT_FALSE(litBox().empty());

        Label* label = Label::create(typed, c.font, 10);
        Label* again = Label::create(typed + typed, c.font, 10, Size(60, 0), TextHAlignment::Left);
        EXPECT_EQ(label->getString(), typed);
        EXPECT_EQ(label->getContentSize(), expected->getContentSize());
        EXPECT_EQ(again->getContentSize().width, 60);
        drawFrame(label);
        EXPECT_EQ(framePixels(), expectedPixels);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

TEST_F(LabelTest, UnderTheNullRendererLabelsStillMeasureTheirText) {
    Renderer null(nullptr);
    const float width = Label::create("Hello", kFont, 20)->getContentSize().width;
    Renderer::setCurrent(&null);
    Label* label = Label::create("Hello", kFont, 20);
    EXPECT_EQ(label->getContentSize().width, width);
    null.beginFrame({});
    label->visit(null, AffineTransform::identity(), 255);
    null.endFrame();
    EXPECT_EQ(null.drawCallsLastFrame(), 1);
    Renderer::setCurrent(&renderer());
}

}  // namespace
}  // namespace eng::test
