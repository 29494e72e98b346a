// The batching renderer: where scene points land in the output, clipping to the letterbox, blending,
// and how submissions merge into draw calls.
#include <SDL2/SDL.h>

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// Corners go lower-left, lower-right, upper-left, upper-right in scene coordinates, the order
// drawQuad takes them in. A null texture asks for flat colour, so the region can stay an empty
// Rect.
void fillRect(Renderer& renderer, const Rect& r, Color4B color, BlendMode blend = BlendMode::Normal) {
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    renderer.drawQuad(nullptr, corners, Rect(), color, blend);
}

// Alpha is not compared. The tolerance absorbs rounding in the blend: 100 weighed by 127/255 is
// 49.8, which may come out as 49 or 50.
void expectNear(Color4B actual, Color4B expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kGrey{40, 40, 40, 255};

using RendererPixels = RenderTest;

TEST_F(RendererPixels, SceneIsYUpWithOneUnitPerPixelUntilAViewportIsSet) {
    renderer().beginFrame(kBlack);
    fillRect(renderer(), Rect(4, 2, 3, 5), kWhite);  // x 4..6, y 2..6 in the scene
    renderer().endFrame();
    // litBox answers in scene coordinates while pixel() counts rows from the top. With row kHeight
    // - 1 holding scene y 0, scene y 2 is row kHeight - 3.
    const Box box = litBox();
    EXPECT_EQ(box.minX, 4);
    EXPECT_EQ(box.maxX, 6);
    EXPECT_EQ(box.minY, 2);
    EXPECT_EQ(box.maxY, 6);
    // Scene y 2 is near the bottom of the output.
    expectNear(pixel(5, kHeight - 3), kWhite);
    // The mirrored row has to stay black, which tells a flipped output from a right one.
    expectNear(pixel(5, 3), kBlack);
}

TEST_F(RendererPixels, LetterboxMapsTheDesignAreaIntoTheViewportAndClipsTheBars) {
    // A 128 x 64 design shown at half size, centred vertically: bars of 16 rows above and below.
    renderer().setViewport(Rect(0, 16, 64, 32), Size(128, 64));
    renderer().beginFrame(kGrey);
    // Without clipping this quad would paint the bars black too, and the two bar cases below would
    // no longer find the grey of the clear.
    fillRect(renderer(), Rect(-500, -500, 2000, 2000), kBlack);  // spills far outside the design area
    fillRect(renderer(), Rect(0, 0, 64, 32), kWhite);            // lower-left quarter of the design
    renderer().endFrame();

    struct Case {
        int x, y;
        Color4B expected;
        const char* where;
    };
    // The points hug the edges of the white quarter: column 31 is its last and 32 the first beyond
    // it, row 32 is its top and 31 the first above it. An error of one pixel in scale or offset
    // shows.
    const Case cases[] = {
        {5, 5, kGrey, "top bar"},
        {60, 60, kGrey, "bottom bar"},
        {5, 47, kWhite, "lower-left of the design area"},
        {31, 32, kWhite, "centre of the design area, lower-left side"},
        {32, 40, kBlack, "right half of the design area"},
        {10, 31, kBlack, "upper half of the design area"},
        {63, 16, kBlack, "top-right corner of the design area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        expectNear(pixel(c.x, c.y), c.expected);
    }
}

TEST_F(RendererPixels, TheClearCoversTheBarsOfTheLastFrameToo) {
    renderer().beginFrame(kWhite);
    renderer().endFrame();
    // The white frame filled the whole output. This viewport covers only columns 16 to 47, so the
    // pixel at column 2 turns grey only if the clear reaches beyond the viewport.
    renderer().setViewport(Rect(16, 0, 32, 64), Size(32, 64));
    renderer().beginFrame(kGrey);
    renderer().endFrame();
    expectNear(pixel(2, 30), kGrey);
    expectNear(pixel(30, 30), kGrey);
}

TEST_F(RendererPixels, BlendModes) {
    struct Case {
        const char* name;
        Color4B source;
        BlendMode blend;
        Color4B expected;
    };
    // Every source is drawn over red 100. Normal at alpha 128 leaves 100 * 127/255 = 50 of the red
    // and adds 255 * 128/255 = 128 of blue. Additive keeps the red whole and adds the source times
    // its alpha, 100 * 128/255 = 50, and 100 + 200 stops at 255.
    const Case cases[] = {
        {"opaque normal replaces", {10, 200, 30, 255}, BlendMode::Normal, {10, 200, 30, 255}},
        {"half-transparent normal mixes", {0, 0, 255, 128}, BlendMode::Normal, {50, 0, 128, 255}},
        {"additive adds", {50, 60, 0, 255}, BlendMode::Additive, {150, 60, 0, 255}},
        {"additive weighs by alpha", {100, 100, 100, 128}, BlendMode::Additive, {150, 50, 50, 255}},
        {"additive saturates", {200, 0, 0, 255}, BlendMode::Additive, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clear puts the red background back, so no case blends over the result of the one
        // before.
        renderer().beginFrame({100, 0, 0, 255});
        fillRect(renderer(), Rect(0, 0, 64, 64), c.source, c.blend);
        renderer().endFrame();
        expectNear(pixel(32, 32), c.expected);
    }
}

TEST_F(RendererPixels, ABadIndexDropsOnlyThatSubmission) {
    LogCapture log;
    const Vertex triangle[3] = {{{0, 0}, kWhite, {}}, {{64, 0}, kWhite, {}}, {{0, 64}, kWhite, {}}};
    // Index 3 is one past the end of three vertices, the smallest index that must be refused.
    const int bad[3] = {0, 1, 3};
    const int good[3] = {0, 1, 2};
    renderer().beginFrame(kBlack);
    // The good triangle goes in first, so refusing the bad one must not throw away what was
    // already submitted. One draw call and a white pixel inside the triangle confirm it.
    renderer().drawTriangles(nullptr, triangle, 3, good, 3);
    renderer().drawTriangles(nullptr, triangle, 3, bad, 3);
    renderer().endFrame();
    EXPECT_TRUE(log.contains("outside 3 vertices"));
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);
    expectNear(scenePixel(5, 5), kWhite);
}

TEST(RendererLifetime, TexturesOutlivingTheirRendererKeepTheirSizeAndLetGoOfIt) {
    startLibrariesOnce();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    auto renderer = std::make_unique<Renderer>(sdl);
    Renderer::setCurrent(renderer.get());
    RefPtr<Texture> texture = Texture::createFromSurface(target, "survivor");
    ASSERT_NE(texture->sdlTexture(), nullptr);
    // The Renderer goes before the SDL renderer it was given, which it does not own: the test
    // destroys that itself. Its destructor also has to withdraw it as the current renderer.
    renderer.reset();
    EXPECT_EQ(Renderer::current(), nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    // SDL destroys a renderer's textures along with it, so a pointer still held here would dangle.
    // The size has to come from the Texture itself.
    EXPECT_EQ(texture->sdlTexture(), nullptr);
    EXPECT_EQ(texture->pixelWidth(), 8);
    texture = nullptr;
    ReleasePool::drain();
}

TEST(RendererLifetime, AnImageNotYetDrawnWhenItsRendererGoesIsNeverDecoded) {
    startLibrariesOnce();
    FileUtils::setAssetDirectory(renderDataDir());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    auto renderer = std::make_unique<Renderer>(sdl);
    Renderer::setCurrent(renderer.get());
    // Nothing asks for the SDL texture while the first renderer lives, so the picture is still
    // waiting to be decoded when that renderer goes.
    RefPtr<Texture> texture = TextureCache::addImage("sheet.png");
    ASSERT_NE(texture.get(), nullptr);
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    // A renderer made later is not the one the texture was made for.
    SDL_Renderer* later = SDL_CreateSoftwareRenderer(target);
    Renderer next(later);
    Renderer::setCurrent(&next);
    // Asking now must not decode the image for the renderer that happens to be current. The width
    // is known all the same.
    EXPECT_EQ(texture->sdlTexture(), nullptr);
    EXPECT_EQ(texture->pixelWidth(), 64);
    texture = nullptr;
    TextureCache::removeAll();
    ReleasePool::drain();
    Renderer::setCurrent(nullptr);
    SDL_DestroyRenderer(later);
    SDL_FreeSurface(target);
}

// Draw calls are counted the same way with or without an SDL renderer.
class RendererBatching : public ::testing::Test {
protected:
    void SetUp() override {
        startLibrariesOnce();
        // The null renderer has to be current before the textures are created, since they are made
        // for the current one.
        Renderer::setCurrent(&m_null);
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        m_a = Texture::createFromSurface(pixels, "a");
        m_b = Texture::createFromSurface(pixels, "b");
        SDL_FreeSurface(pixels);
    }
    void TearDown() override {
        m_a = nullptr;
        m_b = nullptr;
        ReleasePool::drain();
        Renderer::setCurrent(nullptr);
    }
    // All quads lie on the same spot. Only texture and blend mode vary, as these decide the
    // batches.
    void quad(Texture* texture, BlendMode blend = BlendMode::Normal) {
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        m_null.drawQuad(texture, corners, Rect(0, 0, 4, 4), kWhite, blend);
    }

    // Declared before the textures, so it is destroyed after them.
    Renderer m_null{nullptr};
    RefPtr<Texture> m_a;
    RefPtr<Texture> m_b;
};

TEST_F(RendererBatching, TexturesOfTheNullRendererKeepTheirSizeWithoutAnSdlTexture) {
    EXPECT_EQ(m_a->pixelWidth(), 4);
    EXPECT_EQ(m_a->pixelHeight(), 4);
    EXPECT_EQ(m_a->sdlTexture(), nullptr);
}

TEST_F(RendererBatching, ConsecutiveDrawsShareACallOnlyWithTheSameTextureAndBlend) {
    struct Step {
        char texture;  // 'a', 'b' or '-' for flat colour
        BlendMode blend;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int expectedCalls;
    };
    const BlendMode N = BlendMode::Normal;
    const BlendMode A = BlendMode::Additive;
    // Calls follow submission order: a, b, a costs three, because joining the two a's would change
    // what lies on top. A batch ends where texture or blend differs from the quad before, so N, A,
    // A on one texture makes two.
    const std::vector<Case> cases = {
        {"nothing drawn", {}, 0},
        {"one texture many times", {{'a', N}, {'a', N}, {'a', N}, {'a', N}}, 1},
        {"interleaved textures", {{'a', N}, {'b', N}, {'a', N}}, 3},
        {"grouped textures", {{'a', N}, {'a', N}, {'b', N}, {'b', N}}, 2},
        {"blend change splits", {{'a', N}, {'a', A}, {'a', A}}, 2},
        {"flat colour batches too", {{'-', N}, {'-', N}}, 1},
        {"flat then textured", {{'-', N}, {'a', N}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_null.beginFrame(kBlack);
        for (const Step& step : c.steps) {
            quad(step.texture == 'a' ? m_a.get() : step.texture == 'b' ? m_b.get() : nullptr, step.blend);
        }
        m_null.endFrame();
        EXPECT_EQ(m_null.drawCallsLastFrame(), c.expectedCalls);
    }
}

TEST_F(RendererBatching, AnExplicitFlushEndsTheBatchAndANewFrameStartsCountingAgain) {
    m_null.beginFrame(kBlack);
    quad(m_a.get());
    // Without this flush the two quads would share one call, as they have the same texture and
    // blend.
    m_null.flush();
    quad(m_a.get());
    m_null.endFrame();
    EXPECT_EQ(m_null.drawCallsLastFrame(), 2);
    m_null.beginFrame(kBlack);
    // The running count starts again at zero while the finished frame's count stays readable.
    EXPECT_EQ(m_null.drawCallsThisFrame(), 0);
    EXPECT_EQ(m_null.drawCallsLastFrame(), 2);
}

TEST_F(RendererBatching, APendingBatchKeepsItsTextureAlive) {
    const int alive = Texture::liveCount();
    m_null.beginFrame(kBlack);
    quad(m_a.get());
    // The test's own reference goes and the pool is drained, so the pending batch alone keeps the
    // texture alive. Drawing at endFrame must then let it go at once, as no drain follows.
    m_a = nullptr;
    ReleasePool::drain();
    EXPECT_EQ(Texture::liveCount(), alive);
    m_null.endFrame();
    EXPECT_EQ(Texture::liveCount(), alive - 1);
}

}  // namespace
}  // namespace eng::test
