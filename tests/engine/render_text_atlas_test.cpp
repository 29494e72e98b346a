// The shared text atlas: labels and flat colour batch into one draw call from the first frame on, text looks
// as it does from a texture of its own, regions keep their padding apart, a label rewritten or gone gives its
// region back, text is rendered only when it is drawn or asked for, a full atlas or an image too large falls
// back to a texture of the label's own, and an atlas outlives its renderer only as long as labels
// hold it.
#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/TextAtlas.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

constexpr const char* kFont = "DejaVuSansMono.ttf";

using TextAtlasTest = RenderTest;

TEST_F(TextAtlasTest, LabelsAndFlatColourAreDrawnInOneBatch) {
    RefPtr<Node> root = Node::create();
    root->addChild(ColorLayer::create(Color4B{200, 100, 50, 255}, 10, 10));
    Label* a = Label::create("one", kFont, 10);
    Label* b = Label::create("two", kFont, 10);
    root->addChild(a);
    root->addChild(ColorLayer::create(Color4B{0, 0, 255, 255}, 4, 4));
    root->addChild(b);
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTexture(), TextAtlas::shared()->texture());
    drawFrame(root.get());
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);
    // Flat colour through the atlas is the colour itself.
    EXPECT_EQ(scenePixel(8, 8), (Color4B{200, 100, 50, 255}));
    EXPECT_EQ(scenePixel(1, 1), (Color4B{0, 0, 255, 255}));
    // The null renderer counts the same batch.
    Renderer null(nullptr);
    null.beginFrame({});
    root->visit(null, AffineTransform::identity(), 255);
    null.endFrame();
    EXPECT_EQ(null.drawCallsLastFrame(), 1);
}

TEST_F(TextAtlasTest, TheFirstFrameBatchesAsTheFramesAfterIt) {
    // Flat colour before the first text ever drawn: the atlas is made for the shapes, not halfway
    // through the frame by the text, which would leave the first shapes in a batch of their own.
    RefPtr<Node> root = Node::create();
    root->addChild(ColorLayer::create(Color4B{200, 100, 50, 255}, 10, 10));
    root->addChild(Label::create("text", kFont, 10));
    root->addChild(ColorLayer::create(Color4B{0, 0, 255, 255}, 4, 4));
    ASSERT_EQ(TextAtlas::current(), nullptr) << "nothing rendered yet";
    for (int frame = 0; frame < 2; ++frame) {
        drawFrame(root.get());
        EXPECT_EQ(renderer().drawCallsLastFrame(), 1) << "frame " << frame;
    }
}

TEST_F(TextAtlasTest, FlatColourBlendsAsWithoutTheAtlas) {
    Label::create("x", kFont, 10)->getTexture();  // rendered, so the atlas exists
    ASSERT_NE(TextAtlas::current(), nullptr);
    struct Case {
        BlendMode blend;
        Color4B expected;  // over a clear of 40, 40, 40
    };
    const Case cases[] = {{BlendMode::Normal, {120, 60, 10, 255}},
                          {BlendMode::Additive, {160, 100, 50, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.blend));
        renderer().beginFrame(Color4B{40, 40, 40, 255});
        const Vec2 corners[4] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
        renderer().drawQuad(nullptr, corners, Rect(), Color4B{120, 60, 10, 255}, c.blend);
        renderer().endFrame();
        EXPECT_EQ(scenePixel(10, 10), c.expected);
    }
}

TEST_F(TextAtlasTest, TextLooksAsFromATextureOfItsOwn) {
    TTF_Font* font = TTF_OpenFont((renderDataDir() + "/" + kFont).c_str(), 20);
    ASSERT_NE(font, nullptr);
    SDL_Surface* image = TTF_RenderUTF8_Blended_Wrapped(font, "Hg", SDL_Color{255, 255, 255, 255}, 0);
    TTF_CloseFont(font);
    ASSERT_NE(image, nullptr);
    RefPtr<Texture> own = Texture::createFromSurface(image, "own");
    const Size size(float(image->w), float(image->h));
    SDL_FreeSurface(image);

    Label::create("filler", kFont, 20)->getTexture();  // not the first region: the text has neighbours
    Label* label = Label::create("Hg", kFont, 20);
    ASSERT_EQ(label->getTexture(), TextAtlas::current()->texture());
    ASSERT_EQ(label->getTextSize(), size);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(5, 12);
    drawFrame(label);
    std::vector<Color4B> fromAtlas;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) fromAtlas.push_back(scenePixel(x, y));

    renderer().beginFrame(Color4B{0, 0, 0, 255});
    const Vec2 corners[4] = {
        {5, 12}, {5 + size.width, 12}, {5, 12 + size.height}, {5 + size.width, 12 + size.height}};
    renderer().drawQuad(own.get(), corners, Rect(Vec2(), size), Color4B{255, 255, 255, 255});
    renderer().endFrame();
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(scenePixel(x, y), fromAtlas[size_t(y * kWidth + x)]) << x << ", " << y;
            lit += scenePixel(x, y).r > 0;
        }
    }
    EXPECT_GT(lit, 20);
}

TEST_F(TextAtlasTest, RegionsKeepTheirPaddingApart) {
    std::vector<RefPtr<Label>> labels;
    for (const char* text : {"a", "bb", "ccc", "d\nd", "eeeeeeee", "f"})
        for (float size : {10.f, 14.f, 20.f}) labels.emplace_back(Label::create(text, kFont, size));
    const int pad = TextAtlas::kPadding;
    for (size_t i = 0; i < labels.size(); ++i) {
        const Rect a = labels[i]->getTextureRect();
        ASSERT_EQ(labels[i]->getTexture(), TextAtlas::current()->texture());
        EXPECT_GE(a.origin.x, pad);
        EXPECT_GE(a.origin.y, pad);
        EXPECT_LE(a.origin.x + a.size.width + pad, TextAtlas::kSide);
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Rect b = labels[j]->getTextureRect();
            const bool apart = a.origin.x + a.size.width + 2 * pad <= b.origin.x ||
                               b.origin.x + b.size.width + 2 * pad <= a.origin.x ||
                               a.origin.y + a.size.height + 2 * pad <= b.origin.y ||
                               b.origin.y + b.size.height + 2 * pad <= a.origin.y;
            EXPECT_TRUE(apart) << labels[i]->getString() << " and " << labels[j]->getString();
        }
    }
}

TEST_F(TextAtlasTest, ALabelRewrittenOrGoneGivesItsRegionBack) {
    RefPtr<Label> clock = Label::create("time 00:00.00", kFont, 20);
    const Rect place = clock->getTextureRect();
    TextAtlas* atlas = TextAtlas::current();
    ASSERT_NE(atlas, nullptr);
    const int regions = atlas->regionCount();
    for (int i = 0; i < 1000; ++i) {
        clock->setString("time 00:" + std::to_string(10 + i % 50) + "." + std::to_string(10 + i % 90));
        ASSERT_EQ(clock->getTextureRect().origin, place.origin) << "frame " << i;
    }
    EXPECT_EQ(atlas->regionCount(), regions);
    {
        RefPtr<Label> passing = Label::create("gone soon", kFont, 20);
        passing->getTexture();
        EXPECT_EQ(atlas->regionCount(), regions + 1);
        passing->setString("");
        EXPECT_EQ(atlas->regionCount(), regions);
        passing->setString("back");
        passing->getTexture();
        EXPECT_EQ(atlas->regionCount(), regions + 1);
    }
    ReleasePool::drain();
    EXPECT_EQ(atlas->regionCount(), regions);
}

TEST_F(TextAtlasTest, TextIsRenderedOnlyWhenItIsDrawnOrAskedFor) {
    RefPtr<Label> clock = Label::create("time 00:00.00", kFont, 20);
    clock->getTexture();
    TextAtlas* atlas = TextAtlas::current();
    ASSERT_NE(atlas, nullptr);
    const int regions = atlas->regionCount();
    // A headless race changes its clock every tick and never draws it: nothing is rendered.
    for (int i = 0; i < 100; ++i) clock->setString("time 00:" + std::to_string(10 + i));
    EXPECT_EQ(atlas->regionCount(), regions - 1);
    EXPECT_EQ(clock->getString(), "time 00:109");
    EXPECT_GT(clock->getContentSize().width, 0) << "the layout follows the text at once";
    clock->setAnchorPoint(Vec2(0, 0));
    drawFrame(clock.get());
    EXPECT_EQ(atlas->regionCount(), regions);
    EXPECT_FALSE(litBox().empty());
}

TEST_F(TextAtlasTest, TextTooLargeOrAFullAtlasGetsATextureOfItsOwn) {
    // Lines enough to be taller than the atlas lets one image be.
    std::string tall;
    for (int i = 0; i < 12; ++i) tall += "line\n";
    Label* large = Label::create(tall, kFont, 30);
    ASSERT_NE(large->getTexture(), nullptr);
    EXPECT_NE(large->getTexture(), TextAtlas::current()->texture());
    EXPECT_EQ(large->getTextureRect().origin, Vec2());
    EXPECT_EQ(large->getTextureRect().size.width, float(large->getTexture()->pixelWidth()));

    // Labels until one does not fit any more.
    std::vector<RefPtr<Label>> labels;
    Texture* atlas = TextAtlas::current()->texture();
    while (labels.size() < 20000 && (labels.empty() || labels.back()->getTexture() == atlas))
        labels.emplace_back(Label::create("HH" + std::to_string(labels.size()), kFont, 40));
    RefPtr<Label> overflow = labels.back();
    ASSERT_NE(overflow->getTexture(), atlas) << "the atlas never filled";
    ASSERT_NE(overflow->getTexture(), nullptr);
    overflow->setAnchorPoint(Vec2(0, 0));
    drawFrame(overflow.get());
    EXPECT_FALSE(litBox().empty()) << "text out of the atlas is drawn all the same";
    // Room made again: new text goes back into the atlas.
    labels.erase(labels.begin(), labels.begin() + 10);
    ReleasePool::drain();
    EXPECT_EQ(Label::create("HH again", kFont, 40)->getTexture(), atlas);
}

TEST_F(TextAtlasTest, TheAtlasStartsSmallAndGrowsInTheMiddleOfABatch) {
    RefPtr<Node> root = Node::create();
    Label* before = Label::create("Hg before", kFont, 20);
    before->setAnchorPoint(Vec2(0, 0));
    before->setColor(Color3B{128, 160, 200});  // a tint left on the atlas must not reach its copy
    root->addChild(before);
    drawFrame(root.get());
    TextAtlas* atlas = TextAtlas::current();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->side(), TextAtlas::kFirstSide);
    EXPECT_EQ(atlas->texture()->pixelWidth(), TextAtlas::kFirstSide);
    std::vector<Color4B> unGrown;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < kWidth; ++x) unGrown.push_back(scenePixel(x, y));
    // A line wider than the first atlas, rendered when it is drawn, after the first label is queued.
    Label* wide = Label::create(std::string(60, 'W'), kFont, 20);
    wide->setAnchorPoint(Vec2(0, 0));
    wide->setPosition(Vec2(0, 30));
    root->addChild(wide);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "the frame that grows the atlas" : "the frame after it");
        drawFrame(root.get());
        EXPECT_EQ(atlas->side(), 2 * TextAtlas::kFirstSide);
        EXPECT_EQ(atlas->texture()->pixelWidth(), 2 * TextAtlas::kFirstSide);
        EXPECT_EQ(wide->getTexture(), atlas->texture());
        EXPECT_EQ(renderer().drawCallsLastFrame(), 1);
        int differing = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < kWidth; ++x) differing += scenePixel(x, y) != unGrown[size_t(y * kWidth + x)];
        EXPECT_EQ(differing, 0) << "the first label looks as before the growth";
    }
    EXPECT_FALSE(litBox().empty());
    // Flat colour samples the white block where it is now.
    renderer().beginFrame(Color4B{0, 0, 0, 255});
    const Vec2 corners[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    renderer().drawQuad(nullptr, corners, Rect(), Color4B{90, 180, 20, 255});
    renderer().endFrame();
    EXPECT_EQ(scenePixel(4, 4), (Color4B{90, 180, 20, 255}));
}

TEST_F(TextAtlasTest, AnAtlasOutlivesItsRendererOnlyWhileLabelsHoldIt) {
    RefPtr<Label> label = Label::create("held", kFont, 20);
    label->getTexture();
    ReleasePool::drain();
    const int alive = Texture::liveCount();
    // Another renderer on another surface takes over; the first one goes away.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        Renderer other(sdl);
        Renderer::setCurrent(&other);
        Label* fresh = Label::create("fresh", kFont, 20);
        ASSERT_NE(fresh->getTexture(), nullptr);
        EXPECT_NE(fresh->getTexture(), label->getTexture()) << "a new atlas for the new renderer";
        EXPECT_EQ(TextAtlas::current()->texture(), fresh->getTexture());
        ReleasePool::drain();
        EXPECT_EQ(Texture::liveCount(), alive + 1);
        Renderer::setCurrent(&renderer());
    }
    // That renderer's atlas went with it, nobody holding it.
    EXPECT_EQ(Texture::liveCount(), alive);
    EXPECT_EQ(TextAtlas::current(), nullptr);
    // The first atlas lives as long as the label in it.
    label = nullptr;
    EXPECT_EQ(Texture::liveCount(), alive - 1);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace eng::test
