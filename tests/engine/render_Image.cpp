// PNG output of a surface, read back through SDL_image.
#include <filesystem>

#include "engine/Image.h"
#include "render_Fixture.h"

namespace eng::test {
namespace {

using ImageTest = RenderTest;

// A red quad is drawn over one corner of a frame, written as a PNG and loaded again; one pixel
// inside the quad and one of the background then show that size, orientation and channel order
// survive. A second test covers writes that must fail.
TEST_F(ImageTest, AWrittenPngReadsBackWithTheSamePixels) {
    renderer().beginFrame({10, 20, 30, 255});
    const Vec2 corners[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    renderer().drawQuad(nullptr, corners, Rect(), {250, 0, 0, 255});
    renderer().endFrame();
    const auto path = std::filesystem::temp_directory_path() /
                      ("render_image_" + std::to_string(SDL_GetTicks64()) + ".png");
    ASSERT_TRUE(writePng(surface(), path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are stored from the top while the scene's y runs up, so the quad at y 0 to 8 lies in
    // the last rows.
    const uint8_t* bottomLeft = pixels + (kHeight - 1) * rgba->pitch;
    const uint8_t* topRight = pixels + (kWidth - 1) * 4;
    EXPECT_EQ(bottomLeft[0], 250);
    EXPECT_EQ(bottomLeft[1], 0);
    EXPECT_EQ(topRight[0], 10);
    EXPECT_EQ(topRight[1], 20);
    EXPECT_EQ(topRight[2], 30);
    SDL_FreeSurface(rgba);
}

TEST_F(ImageTest, WritingWhereNoFileCanBeMadeFailsWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(writePng(surface(), "/nonexistent-folder/shot.png"));
    // A null surface fails as well, with a log line of its own.
    EXPECT_FALSE(writePng(nullptr, "/tmp/never.png"));
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace eng::test
