// A texture rectangle that reaches the texture's edge through float arithmetic (a label mapping its
// text onto its glyph image at some pixel scales) may end a rounding step past it: it still draws.
#include <SDL2/SDL.h>

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

using RendererTextureEdge = RenderTest;

TEST_F(RendererTextureEdge, ARectangleARoundingStepPastTheEdgeStillDraws) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(white, nullptr);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    RefPtr<Texture> texture = Texture::createFromSurface(white, "white");
    SDL_FreeSurface(white);
    ASSERT_NE(texture->sdlTexture(), nullptr);

    LogCapture log;
    const Vec2 corners[4] = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};
    renderer().beginFrame(Color4B{0, 0, 0, 255});
    renderer().drawQuad(texture.get(), corners, Rect(0, 0, 4.000001f, 4.000001f),
                        Color4B{255, 255, 255, 255});
    renderer().endFrame();

    EXPECT_FALSE(log.contains("drawing failed"));
    EXPECT_EQ(scenePixel(32, 32).r, 255);
}

}  // namespace
}  // namespace eng::test
