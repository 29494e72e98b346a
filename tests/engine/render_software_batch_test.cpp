// On SDL's software renderer the renderer hands axis-aligned quads over as rectangle copies and fills of
// their own (flat colour filled, opaque textures copied unblended, scaled ones from scaled copies). What
// reaches the screen must be what SDL draws for the same batch as triangles: each case is drawn both
// ways, on two outputs, and compared pixel by pixel.
#include <SDL2/SDL.h>

#include <cstring>

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// Both outputs are compared over this many rows and columns, so the fixture's surface has to be at
// least as large.
constexpr int kSide = 64;

// A picture with detail in every pixel, so that any other scaling or sampling shows.
SDL_Surface* pattern(int width, int height, bool withAlpha) {
    // RGB888 also takes 32 bits a pixel but has no alpha channel, which is what makes a texture
    // built from it count as opaque. The rows can be written as Uint32 in both formats.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, 32, withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < height; ++y) {
        // Rows are pitch bytes apart, which may be more than four times the width.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            // The factors make neighbouring texels differ strongly, and the values wrap at 256: at
            // x 7, y 0 the alpha is 259 % 256 = 3. Nearly clear and nearly solid texels thus lie
            // side by side.
            const Uint8 alpha = withAlpha ? Uint8((x * 37 + y * 11) % 256) : 255;
            row[x] = SDL_MapRGBA(surface->format, Uint8(x * 17 + y * 3), Uint8(y * 23), Uint8((x ^ y) * 29),
                                 alpha);
        }
    }
    return surface;
}

// Where a quad lands in output pixels (top-left origin) and what it shows.
struct Quad {
    // The edges right and bottom are exclusive: 3 to 19 is 16 pixels wide. The region may run
    // backwards, u0 above u1, to mirror the picture.
    float left, top, right, bottom;
    TexCoords region;
    Color4B color;
};

// The same quads drawn by SDL's own triangles, as the renderer sent them before it drew quad by quad.
class Reference {
public:
    Reference() {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    }
    ~Reference() {
        // The texture goes first, since SDL_DestroyRenderer frees the textures still belonging to
        // it, and the surface last, since the renderer draws into it.
        if (m_texture) SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_sdl);
        SDL_FreeSurface(m_surface);
    }
    // `clip` of no size: none.
    void draw(SDL_Surface* picture, const std::vector<Quad>& quads, SDL_BlendMode blend,
              const SDL_Rect& clip = {}) {
        // Each call replaces the picture, so one Reference can serve many cases. The list of quads
        // must not be empty, because the address of the first vertex is taken below.
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTextureFromSurface(m_sdl, picture);
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(m_texture, blend);
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        for (const Quad& q : quads) {
            const int base = int(vertices.size());
            // Rows count downwards here, so the bottom edge takes v1 and the top edge v0. The
            // corner order matches the one drawQuads hands to the renderer.
            vertices.push_back({{q.left, q.bottom}, q.color, {q.region.u0, q.region.v1}});
            vertices.push_back({{q.right, q.bottom}, q.color, {q.region.u1, q.region.v1}});
            vertices.push_back({{q.left, q.top}, q.color, {q.region.u0, q.region.v0}});
            vertices.push_back({{q.right, q.top}, q.color, {q.region.u1, q.region.v0}});
            // Two triangles share the diagonal from lower-right to upper-left. For the second
            // quad, base 4, the indices are 4, 5, 6, 6, 5, 7.
            for (const int offset : {0, 1, 2, 2, 1, 3}) indices.push_back(base + offset);
        }
        SDL_RenderSetClipRect(m_sdl, nullptr);
        // This has to be the same background as in drawQuads, or every pixel left uncovered or
        // blended would differ.
        SDL_SetRenderDrawColor(m_sdl, 30, 60, 90, 255);
        SDL_RenderClear(m_sdl);
        // SDL_RectEmpty holds for a width or height of zero, so the default {} means no clip, and
        // null switches off one left from an earlier draw.
        SDL_RenderSetClipRect(m_sdl, SDL_RectEmpty(&clip) ? nullptr : &clip);
        const int stride = int(sizeof(Vertex));
        // Position, colour and texture coordinates are read in place from the Vertex array, each
        // with the whole Vertex as its stride. This relies on Color4B being laid out like
        // SDL_Color.
        SDL_RenderGeometryRaw(m_sdl, m_texture, &vertices[0].position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&vertices[0].color), stride,
                              &vertices[0].texCoord.x, stride, int(vertices.size()), indices.data(),
                              int(indices.size()), int(sizeof(int)));
        // SDL queues its drawing. Without the flush the surface would still hold older pixels when
        // it is compared.
        SDL_RenderFlush(m_sdl);
    }
    SDL_Surface* surface() const { return m_surface; }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    SDL_Texture* m_texture = nullptr;
};

// Draws `quads` through `renderer` (one unit per pixel, y up) in one batch, within `clip` when it has
// a size.
void drawQuads(Renderer& renderer, Texture* texture, const std::vector<Quad>& quads, BlendMode blend,
               const SDL_Rect& clip = {}) {
    renderer.beginFrame({30, 60, 90, 255});
    // The clip is set on the SDL renderer directly, once the frame has begun, and nothing here
    // takes it off again. Later frames without a clip count on the renderer to start without one.
    if (!SDL_RectEmpty(&clip)) SDL_RenderSetClipRect(renderer.sdl(), &clip);
    for (const Quad& q : quads) {
        // Turns rows counted from the top into scene y counted from the bottom: a quad with top 5
        // and bottom 21 spans scene y 43 to 59. It holds only while no viewport is set, at one
        // unit per pixel.
        const Vec2 corners[4] = {{q.left, kSide - q.bottom},
                                 {q.right, kSide - q.bottom},
                                 {q.left, kSide - q.top},
                                 {q.right, kSide - q.top}};
        renderer.drawQuad(texture, corners, q.region, q.color, blend);
    }
    renderer.endFrame();
}

class SoftwareBatches : public RenderTest {
protected:
    void drawThroughRenderer(Texture* texture, const std::vector<Quad>& quads, BlendMode blend,
                             const SDL_Rect& clip = {}) {
        drawQuads(renderer(), texture, quads, blend, clip);
    }
    // How many pixels differ between the renderer's output and the reference's.
    int differingPixels(SDL_Surface* reference) {
        int differing = 0;
        for (int y = 0; y < kSide; ++y) {
            // Each surface is stepped by its own pitch, as the two may differ.
            const auto* a = static_cast<const Uint8*>(surface()->pixels) + y * surface()->pitch;
            const auto* b = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
            // All four bytes are compared, alpha included, and a pixel counts once however many
            // channels differ. Both surfaces need the same byte order for this to mean anything.
            for (int x = 0; x < kSide; ++x) differing += std::memcmp(a + 4 * x, b + 4 * x, 4) != 0;
        }
        return differing;
    }
};

// Full white at full alpha neither tints nor fades, so the texture shows as it is.
constexpr Color4B kPlain{255, 255, 255, 255};
constexpr TexCoords kWhole{0.f, 0.f, 1.f, 1.f};
constexpr TexCoords kPart{0.25f, 0.125f, 0.75f, 0.875f};  // texels 4..12 x 2..14 of 16

TEST_F(SoftwareBatches, QuadsShowWhatSdlsTrianglesShow) {
    struct Case {
        const char* name;
        bool alpha;
        BlendMode blend;
        std::vector<Quad> quads;
        SDL_Rect clip = {};
    };
    // Tiles that share an edge leave neither a seam nor an overlap: 0 to 13 and 13 to 27 show one
    // picture 13 and 14 pixels wide, as rounding a tile of 13.5 would. Others start at negative
    // positions or end beyond 64, so part of the picture is cut off and the scaling must still
    // count from the uncut edge.
    const std::vector<Case> cases = {
        {"opaque at its own size", false, BlendMode::Normal, {{3, 5, 19, 21, kWhole, kPlain}}},
        {"opaque shrunk, the sea's tiles at a laptop's scale",
         false,
         BlendMode::Normal,
         {{0, 0, 13, 13, kWhole, kPlain}, {13, 0, 27, 13, kWhole, kPlain}, {0, 13, 13, 27, kWhole, kPlain}}},
        {"opaque tiles across the output's edges",
         false,
         BlendMode::Normal,
         {{-5, -6, 8, 7, kWhole, kPlain},
          {8, -6, 21, 7, kPart, kPlain},
          {-5, 7, 8, 20, kPart, kPlain},
          {8, 7, 21, 20, kWhole, kPlain},
          {51, 56, 66, 71, kWhole, kPlain}}},
        {"opaque tiles across a clip inside the output, one row with a gap",
         false,
         BlendMode::Normal,
         {{6, 6, 19, 19, kWhole, kPlain},
          {19, 6, 32, 19, kPart, kPlain},
          {45, 6, 58, 19, kWhole, kPlain},
          {6, 19, 19, 32, kPart, kPlain},
          {19, 19, 32, 32, kWhole, kPlain}},
         {10, 9, 40, 45}},
        {"opaque tiles across the output's edges and a clip inside them",
         false,
         BlendMode::Normal,
         {{-6, -6, 7, 7, kWhole, kPlain},
          {7, -6, 20, 7, kPart, kPlain},
          {-6, 7, 7, 20, kPart, kPlain},
          {7, 7, 20, 20, kWhole, kPlain}},
         {4, 5, 52, 50}},
        {"opaque overlapping, the later one on top",
         false,
         BlendMode::Normal,
         {{20, 20, 50, 50, kWhole, kPlain},
          {10, 10, 35, 35, kPart, kPlain},
          {40, 5, 60, 25, kWhole, kPlain}}},
        {"opaque enlarged, part of the sheet", false, BlendMode::Normal, {{10, 10, 41, 50, kPart, kPlain}}},
        {"opaque, tinted and faded", false, BlendMode::Normal, {{5, 5, 30, 28, kWhole, {200, 120, 40, 160}}}},
        {"opaque shrunk and faded", false, BlendMode::Normal, {{5, 5, 30, 28, kWhole, {255, 255, 255, 160}}}},
        {"opaque enlarged and tinted",
         false,
         BlendMode::Normal,
         {{2, 3, 50, 60, kPart, {90, 200, 255, 255}}}},
        {"opaque shrunk, tinted and added",
         false,
         BlendMode::Additive,
         {{2, 2, 14, 14, kWhole, {90, 90, 90, 255}}, {20, 20, 32, 32, kWhole, {200, 100, 50, 120}}}},
        {"opaque across the output's edges", false, BlendMode::Normal, {{-7, 50, 20, 71, kWhole, kPlain}}},
        {"opaque mirrored", false, BlendMode::Normal, {{8, 8, 30, 30, {1.f, 0.f, 0.f, 1.f}, kPlain}}},
        {"opaque added", false, BlendMode::Additive, {{2, 2, 40, 40, kWhole, {90, 90, 90, 255}}}},
        {"translucent shrunk and enlarged",
         true,
         BlendMode::Normal,
         {{0, 0, 11, 11, kWhole, kPlain}, {20, 20, 60, 45, kPart, {255, 255, 255, 200}}}},
        {"translucent across the output's edges",
         true,
         BlendMode::Normal,
         {{-9, 40, 30, 75, kPart, kPlain}, {50, -5, 70, 20, kWhole, {255, 255, 255, 140}}}},
        {"translucent across a clip inside the output",
         true,
         BlendMode::Normal,
         {{0, 0, 30, 30, kPart, kPlain}, {20, 25, 60, 50, kWhole, kPlain}},
         {8, 9, 37, 35}},
        {"opaque across a clip inside the output",
         false,
         BlendMode::Normal,
         {{3, 2, 33, 29, kPart, kPlain}, {33, 2, 61, 29, kPart, kPlain}},
         {10, 7, 40, 45}},
        {"faded out between two shown",
         true,
         BlendMode::Normal,
         {{0, 0, 30, 30, kWhole, kPlain},
          {10, 10, 50, 50, kPart, {255, 255, 255, 0}},
          {20, 20, 40, 60, kWhole, {255, 255, 255, 128}}}},
        {"faded out, added",
         true,
         BlendMode::Additive,
         {{4, 4, 40, 40, kWhole, {200, 200, 200, 0}}, {30, 30, 60, 60, kWhole, {90, 90, 90, 255}}}},
    };
    Reference reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new texture for each case, so the first frame cannot find scaled copies left by
        // another case.
        SDL_Surface* picture = pattern(16, 16, c.alpha);
        RefPtr<Texture> texture = Texture::createFromSurface(picture, "pattern");
        ASSERT_TRUE(texture.get());
        EXPECT_EQ(texture->isOpaque(), !c.alpha);
        // Drawn once, before the picture is freed. Its surface then serves as the measure for both
        // frames.
        reference.draw(picture, c.quads,
                       c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, c.clip);
        SDL_FreeSurface(picture);
        // The first frame scales through SDL; the second draws from the copies made for it.
        for (const char* frame : {"first frame", "second frame"}) {
            SCOPED_TRACE(frame);
            drawThroughRenderer(texture.get(), c.quads, c.blend, c.clip);
            // No tolerance: a single pixel one step off in one channel fails the case.
            EXPECT_EQ(differingPixels(reference.surface()), 0);
        }
    }
}

// The text atlas takes new text where a scaled copy was made from: the next frame shows the new text.
TEST_F(SoftwareBatches, AScaledCopyFollowsItsTextureWhereItChanges) {
    // In the atlas's pixel format, which updates are given in.
    SDL_Surface* drawn = pattern(16, 16, true);
    // Two equal pictures: one becomes the texture, the other receives the same change by a plain
    // blit and shows what the updated texture should look like.
    SDL_Surface* before = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* after = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    SDL_Surface* changed = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(changed, nullptr, SDL_MapRGBA(changed->format, 250, 10, 100, 180));
    // A surface with alpha blends by default. Without this the blit would mix the patch with the
    // pattern instead of copying its alpha of 180 as it is.
    SDL_SetSurfaceBlendMode(changed, SDL_BLENDMODE_NONE);
    // Texels 6 to 10 by 7 to 9 lie inside kPart as well, so both quads show the change. The patch
    // fits the picture, so the blit does not trim this rectangle and it can be used again for the
    // update.
    SDL_Rect where{6, 7, 5, 3};
    SDL_BlitSurface(changed, nullptr, after, &where);
    RefPtr<Texture> texture = Texture::createFromSurface(before, "pattern");
    ASSERT_TRUE(texture.get());
    // The two quads scale differently, 8 x 12 texels to 36 x 33 pixels and 16 x 16 to 20 x 22, so
    // a change has to reach copies of more than one size.
    const std::vector<Quad> quads = {{4, 4, 40, 37, kPart, kPlain}, {40, 40, 60, 62, kWhole, kPlain}};
    drawThroughRenderer(texture.get(), quads, BlendMode::Normal);
    drawThroughRenderer(texture.get(), quads, BlendMode::Normal);  // the copies are made
    // The update comes after the copies exist. Done earlier, there would be no outdated copy for
    // the next frame to show by mistake.
    ASSERT_TRUE(texture->updateRegion(where.x, where.y, changed));
    drawThroughRenderer(texture.get(), quads, BlendMode::Normal);
    Reference reference;
    reference.draw(after, quads, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(differingPixels(reference.surface()), 0);
    for (SDL_Surface* surface : {before, after, changed}) SDL_FreeSurface(surface);
}

// More copies than the largest sheet holds: it starts again empty, and every frame is still right.
TEST_F(SoftwareBatches, ScaledCopiesGoOnWhenTheirSheetIsFull) {
    SDL_Surface* picture = pattern(1024, 1024, true);
    RefPtr<Texture> texture = Texture::createFromSurface(picture, "pattern");
    ASSERT_TRUE(texture.get());
    Reference reference;
    // Each about 800 pixels square, five to a 2048-pixel sheet; drawn across the output's edges.
    for (int size = 780; size < 800; size += 2) {
        SCOPED_TRACE(size);
        // Centred on the output's top-left corner: size 780 runs from -390 to 390, and only the 64
        // pixels from 0 on are seen. The comparison stays small while the copy is large.
        const float from = -float(size) / 2;
        const std::vector<Quad> quads = {
            {from, from, from + float(size), from + float(size), kWhole, kPlain}};
        drawThroughRenderer(texture.get(), quads, BlendMode::Normal);
        // The first frame may scale directly, so it takes this second one to draw from the copy
        // before the next size comes.
        drawThroughRenderer(texture.get(), quads, BlendMode::Normal);  // from the copy
        reference.draw(picture, quads, SDL_BLENDMODE_BLEND);
        EXPECT_EQ(differingPixels(reference.surface()), 0);
    }
    SDL_FreeSurface(picture);
}

// A desktop without acceleration: the renderer of a window writes the sea's rows into the window's own
// surface, in the window's pixel format.
TEST_F(SoftwareBatches, TilesOnAWindowShowWhatSdlsTrianglesShow) {
    SDL_Window* window = SDL_CreateWindow("tiles", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no window here: " << SDL_GetError();  // a video system without windows
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    SDL_Surface* picture = pattern(16, 16, false);
    const std::vector<Quad> quads = {{-5, -6, 8, 7, kWhole, kPlain},
                                     {8, -6, 21, 7, kPart, kPlain},
                                     {-5, 7, 8, 20, kPart, kPlain},
                                     {8, 7, 21, 20, kWhole, kPlain},
                                     {51, 56, 66, 71, kWhole, kPlain}};
    {
        // The block ends the texture and this Renderer before the SDL renderer they use is
        // destroyed below.
        Renderer onWindow(sdl);
        Renderer::setCurrent(&onWindow);
        RefPtr<Texture> texture = Texture::createFromSurface(picture, "pattern");
        ASSERT_TRUE(texture.get());
        // Both frames draw the same quads. Only the result of the second, when copies can be in
        // use, is compared.
        for (int frame = 0; frame < 2; ++frame) drawQuads(onWindow, texture.get(), quads, BlendMode::Normal);
        Reference reference;
        reference.draw(picture, quads, SDL_BLENDMODE_BLEND);
        // The window's format has no alpha: its colours are compared.
        const SDL_Surface* shown = SDL_GetWindowSurface(window);
        int differing = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                Color4B a{}, b{};
                // Pixels are read as four bytes each, and each surface's own format unpacks them,
                // so a different channel order in the window does not count as a difference.
                SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) +
                                                            y * shown->pitch + x * 4),
                           shown->format, &a.r, &a.g, &a.b);
                SDL_GetRGB(
                    *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(reference.surface()->pixels) +
                                                     y * reference.surface()->pitch + x * 4),
                    reference.surface()->format, &b.r, &b.g, &b.b);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        }
        EXPECT_EQ(differing, 0);
        // The fixture's renderer becomes current again while the window's still exists, so the
        // rest of the test does not run without one.
        Renderer::setCurrent(&renderer());
    }
    SDL_FreeSurface(picture);
    // The renderer goes before the window it draws to.
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
}

TEST_F(SoftwareBatches, FlatColourFilledShowsWhatAStretchedWhitePixelShows) {
    // White times a colour is that colour, so the stretched pixel gives SDL's own result for a
    // flat quad. All bits set is opaque white whatever the channel order.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, 0xffffffffu);
    Reference reference;
    // Alpha 255 replaces and 128 mixes about evenly, while 3 and 254 sit next to the ends, where a
    // shortcut or another rounding would show: 250 at alpha 3 over 30 gives about 32.6.
    const Color4B colours[] = {{10, 200, 30, 255}, {0, 0, 255, 128}, {250, 250, 250, 3}, {77, 0, 140, 254}};
    for (const Color4B& colour : colours) {
        SCOPED_TRACE(testing::Message() << int(colour.r) << "," << int(colour.g) << "," << int(colour.b)
                                        << "," << int(colour.a));
        // The second quad crosses the left and bottom edges and overlaps the first in columns 4 to
        // 19 and rows 20 to 32, so translucent colour is also blended over itself.
        const std::vector<Quad> quads = {{4, 6, 60, 33, kWhole, colour}, {-3, 20, 20, 70, kWhole, colour}};
        drawThroughRenderer(nullptr, quads, BlendMode::Normal);
        reference.draw(white, quads, SDL_BLENDMODE_BLEND);
        EXPECT_EQ(differingPixels(reference.surface()), 0);
    }
    SDL_FreeSurface(white);
}

}  // namespace
}  // namespace eng::test
