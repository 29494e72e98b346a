// PNG output of a surface, read back through SDL_image.
#include <cstring>
#include <filesystem>

#include "engine/Image.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

using ImageTest = RenderTest;

// A small red quad is drawn over a plain background, and one pixel is sampled from each of two
// opposite corners, so a file written upside down or with its colour channels swapped would not
// match.
TEST_F(ImageTest, AWrittenPngReadsBackWithTheSamePixels) {
    renderer().beginFrame({10, 20, 30, 255});
    // The quad fills the 8 x 8 units at the scene's bottom-left, while image rows run from the
    // top, so the red has to turn up in the last row of the file.
    const Vec2 corners[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    renderer().drawQuad(nullptr, corners, Rect(), {250, 0, 0, 255});
    renderer().endFrame();
    const auto path = std::filesystem::temp_directory_path() /
                      ("render_image_" + std::to_string(SDL_GetTicks64()) + ".png");
    ASSERT_TRUE(writePng(surface(), path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    // The pixels are already in memory, so the file goes before the assertions, which would
    // otherwise leave it behind when they end the test.
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr);
    // The loader picks its own pixel format; after this conversion each pixel is four bytes in the
    // order R, G, B, A, which the offsets below count on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    const uint8_t* bottomLeft = pixels + (kHeight - 1) * rgba->pitch;
    const uint8_t* topRight = pixels + (kWidth - 1) * 4;
    EXPECT_EQ(bottomLeft[0], 250);
    EXPECT_EQ(bottomLeft[1], 0);
    EXPECT_EQ(topRight[0], 10);
    EXPECT_EQ(topRight[1], 20);
    EXPECT_EQ(topRight[2], 30);
    SDL_FreeSurface(rgba);
}

// Every pixel of `written` (any format) comes back from the PNG at `path`, alpha included.
void expectSamePixels(SDL_Surface* written, const std::filesystem::path& path) {
    // An ASSERT that fails here only returns from this helper; the calling test carries on with
    // its clean-up.
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(written, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(back->w, expected->w);
    ASSERT_EQ(back->h, expected->h);
    int differing = 0;
    for (int y = 0; y < back->h; ++y) {
        const auto* a = static_cast<const uint8_t*>(back->pixels) + y * back->pitch;
        const auto* b = static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch;
        // Only the pixel bytes of a row are compared, since the pitch may add padding whose
        // content means nothing.
        differing += std::memcmp(a, b, size_t(back->w) * 4) != 0;
    }
    EXPECT_EQ(differing, 0) << "rows that differ";
    SDL_FreeSurface(back);
    SDL_FreeSurface(expected);
}

// Noisy pixels with every alpha value: a lossy or filtered-wrong encoder cannot pass on them.
SDL_Surface* noiseSurface(Uint32 format, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int i = 0; i < width * 4; ++i) {
            // The unsigned product wraps modulo 2^32, and the top byte is used because the low
            // bits of such a generator repeat after short periods.
            state = state * 1664525u + 1013904223u;
            row[i] = uint8_t(state >> 24);
        }
    }
    if (format == SDL_PIXELFORMAT_RGBA32) return s;
    // The noise is replaced by a copy in the requested format, and the caller frees whichever
    // surface is returned. A format without alpha loses it here, before the surface is written.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
    SDL_FreeSurface(s);
    return converted;
}

TEST_F(ImageTest, EveryPixelOfAnySurfaceFormatSurvivesTheRoundTrip) {
    // Odd widths give rows whose pitch is wider than their pixels in the 24-bit format.
    const struct {
        Uint32 format;
        // A 31-pixel row at 3 bytes each takes 93 bytes, which SDL pads to 96.
        int width, height;
    } cases[] = {{SDL_PIXELFORMAT_RGBA32, 64, 48},
                 {SDL_PIXELFORMAT_ARGB8888, 33, 7},
                 {SDL_PIXELFORMAT_RGB24, 31, 5},
                 {SDL_PIXELFORMAT_RGBA32, 1, 1},
                 {SDL_PIXELFORMAT_RGBA32, 700, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(c.format)) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        SDL_Surface* surface = noiseSurface(c.format, c.width, c.height);
        ASSERT_NE(surface, nullptr);
        const auto path = std::filesystem::temp_directory_path() /
                          ("render_image_noise_" + std::to_string(c.width) + ".png");
        ASSERT_TRUE(writePng(surface, path.string()));
        expectSamePixels(surface, path);
        std::filesystem::remove(path);
        SDL_FreeSurface(surface);
    }
}

TEST_F(ImageTest, WritingWhereNoFileCanBeMadeFailsWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(writePng(surface(), "/nonexistent-folder/shot.png"));
    // The folder can normally be written to, so the null surface is what has to make this call
    // fail.
    EXPECT_FALSE(writePng(nullptr, "/tmp/never.png"));
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace eng::test
