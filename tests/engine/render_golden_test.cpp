// A small composed frame compared with a reference image within a tolerance: it catches changes in
// placement, blending and batching that the targeted tests do not look at. When it fails, the frame
// drawn is written next to the temporary folder's other files; look at it, and copy it over the
// reference only if the change is intended.
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/DrawNode.h"
#include "engine/Image.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

using GoldenTest = RenderTest;

Node* composedScene() {
    Node* root = Node::create();
    Sprite* turned = Sprite::createWithSpriteFrameName("halves.png");
    turned->setPosition(16, 48);
    turned->setRotation(30);
    root->addChild(turned);

    Sprite* tinted = Sprite::createWithSpriteFrameName("trimmed.png");
    tinted->setColor(Color3B{247, 147, 30});
    tinted->setScale(2);
    tinted->setPosition(46, 48);
    root->addChild(tinted);

    Sprite* glow = Sprite::createWithSpriteFrameName("blue.png");
    glow->setBlendMode(BlendMode::Additive);
    glow->setScale(1.5f);
    glow->setPosition(52, 42);
    root->addChild(glow);

    NineSliceSprite* panel = NineSliceSprite::create("nine.png");
    panel->setContentSize(Size(28, 20));
    panel->setPosition(16, 14);
    panel->setOpacity(200);
    root->addChild(panel, -1);

    DrawNode* lines = DrawNode::create();
    lines->drawCircle({48, 16}, 10, 24, Color4F{1, 1, 1, 1}, false);
    lines->drawSegment({36, 4}, {60, 28}, 1.5f, Color4F{0, 1, 0, 0.75f});
    root->addChild(lines);
    return root;
}

TEST_F(GoldenTest, AComposedFrameMatchesItsReference) {
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    drawFrame(composedScene(), Color4B{71, 152, 237, 255});
    EXPECT_EQ(renderer().drawCallsLastFrame(), 4);  // panel, sprites, additive sprite, lines

    SDL_Surface* loaded = IMG_Load((renderDataDir() + "/golden_scene.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(reference->w, kWidth);
    ASSERT_EQ(reference->h, kHeight);

    constexpr int kTolerance = 6;          // per channel
    constexpr int kOffPixelsAllowed = 12;  // edge pixels may round the other way
    int off = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = static_cast<const uint8_t*>(reference->pixels) + y * reference->pitch;
        for (int x = 0; x < kWidth; ++x) {
            const Color4B actual = pixel(x, y);
            const uint8_t* expected = row + x * 4;
            if (std::abs(actual.r - expected[0]) > kTolerance ||
                std::abs(actual.g - expected[1]) > kTolerance ||
                std::abs(actual.b - expected[2]) > kTolerance) {
                ++off;
            }
        }
    }
    SDL_FreeSurface(reference);
    if (off > kOffPixelsAllowed) {
        const auto written = std::filesystem::temp_directory_path() / "golden_scene.actual.png";
        writePng(surface(), written.string());
        ADD_FAILURE() << off << " pixels differ from the reference; the frame drawn is in " << written;
    }
}

}  // namespace
}  // namespace eng::test
