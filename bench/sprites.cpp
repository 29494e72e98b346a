// One headless frame of 1000 sprites from one sheet, drawn by SDL's software renderer into a
// 1536 x 1024 surface. The counter "draw_calls" is the number of SDL draw calls per frame; the sprites
// of one sheet must merge into a handful of calls (3 at most), not one per sprite.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace {

constexpr int kSprites = 1000;
constexpr int kFramesPerSide = 4;
constexpr int kFrameSize = 32;

// A 128 x 128 atlas of sixteen 32 x 32 frames of different colours, added to the frame cache.
void addSheet() {
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(
        0, kFramesPerSide * kFrameSize, kFramesPerSide * kFrameSize, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < kFramesPerSide * kFramesPerSide; ++i) {
        const SDL_Rect cell{(i % kFramesPerSide) * kFrameSize, (i / kFramesPerSide) * kFrameSize, kFrameSize,
                            kFrameSize};
        SDL_FillRect(atlas, &cell, SDL_MapRGBA(atlas->format, Uint8(i * 16), Uint8(255 - i * 16), 128, 255));
    }
    eng::Texture* texture = eng::Texture::createFromSurface(atlas, "bench atlas");
    SDL_FreeSurface(atlas);
    for (int i = 0; i < kFramesPerSide * kFramesPerSide; ++i) {
        const eng::Rect region(float((i % kFramesPerSide) * kFrameSize),
                               float((i / kFramesPerSide) * kFrameSize), kFrameSize, kFrameSize);
        eng::SpriteFrameCache::instance().addSpriteFrame(
            eng::SpriteFrame::create(texture, region, {}, eng::Size(kFrameSize, kFrameSize)),
            "frame" + std::to_string(i) + ".png");
    }
}

void BM_ThousandSpritesOfOneSheet(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1536, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        eng::Renderer renderer(sdl);
        eng::Renderer::setCurrent(&renderer);
        renderer.setViewport(eng::Rect(0, 0, 1536, 1024), eng::Size(1536, 1024));
        addSheet();
        eng::RefPtr<eng::Node> root = eng::Node::create();
        for (int i = 0; i < kSprites; ++i) {
            eng::Sprite* sprite =
                eng::Sprite::createWithSpriteFrameName("frame" + std::to_string(i % 16) + ".png");
            sprite->setPosition(float((i * 37) % 1536), float((i * 53) % 1024));
            sprite->setRotation(float(i % 360));
            root->addChild(sprite);
        }
        eng::ReleasePool::drain();
        for (auto _ : state) {
            renderer.beginFrame({0, 0, 0, 255});
            root->visit(renderer, eng::AffineTransform::identity(), 255);
            renderer.endFrame();
        }
        state.counters["draw_calls"] = renderer.drawCallsLastFrame();
        state.counters["sprites"] = kSprites;
        if (renderer.drawCallsLastFrame() > 3) state.SkipWithError("more than 3 draw calls for one sheet");
        root = nullptr;
        eng::SpriteFrameCache::instance().removeAll();
        eng::ReleasePool::drain();
        eng::Renderer::setCurrent(nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_ThousandSpritesOfOneSheet)->Unit(benchmark::kMillisecond);

}  // namespace
