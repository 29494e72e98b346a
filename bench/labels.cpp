// One headless frame of 200 labels whose text changes every frame (a HUD that shows times and
// numbers): every label renders its new text and frees its old region of the text atlas (or its old
// texture), then the frame is drawn by SDL's software renderer. The counter "textures_alive" must stay
// put: the atlas, and one texture for each label the atlas has no room for.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace {

constexpr int kLabels = 200;

void BM_TwoHundredChangingLabels(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    eng::FileUtils::setAssetDirectory(BRISAVEL_DEFAULT_ASSET_DIR);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1536, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        eng::Renderer renderer(sdl);
        eng::Renderer::setCurrent(&renderer);
        eng::RefPtr<eng::Node> root = eng::Node::create();
        std::vector<eng::Label*> labels;
        for (int i = 0; i < kLabels; ++i) {
            eng::Label* label = eng::Label::create("time 00:00.00", "fonts/DejaVuSansMono.ttf", 1536.f / 34);
            label->setPosition(float(100 + (i % 8) * 180), float(40 + (i / 8) * 38));
            root->addChild(label);
            labels.push_back(label);
        }
        eng::ReleasePool::drain();
        long frame = 0;
        char text[64];
        for (auto _ : state) {
            ++frame;
            for (int i = 0; i < kLabels; ++i) {
                std::snprintf(text, sizeof text, "time %02ld:%02ld.%02d", frame / 6000 % 60, frame / 100 % 60,
                              i % 100);
                labels[size_t(i)]->setString(text);
            }
            renderer.beginFrame({0, 0, 0, 255});
            root->visit(renderer, eng::AffineTransform::identity(), 255);
            renderer.endFrame();
            eng::ReleasePool::drain();
        }
        state.counters["draw_calls"] = renderer.drawCallsLastFrame();
        state.counters["textures_alive"] = eng::Texture::liveCount();
        root = nullptr;
        eng::ReleasePool::drain();
        eng::Label::releaseFonts();
        eng::Renderer::setCurrent(nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_TwoHundredChangingLabels)->Unit(benchmark::kMillisecond);

// The race clock's label at each race tick of a headless race, which never draws it: its text set to
// the next hundredths. The layout is all it costs.
void BM_RaceClockTick(benchmark::State& state) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        state.SkipWithError(TTF_GetError());
        return;
    }
    eng::FileUtils::setAssetDirectory(BRISAVEL_DEFAULT_ASSET_DIR);
    eng::RefPtr<eng::Label> clock =
        eng::Label::create("time 00:00.00", "fonts/DejaVuSansMono.ttf", 1536.f / 34);
    long tick = 0;
    char text[64];
    for (auto _ : state) {
        ++tick;
        const long hundredths = tick * 4;
        std::snprintf(text, sizeof text, "time %02ld:%02ld.%02ld", hundredths / 6000 % 60,
                      hundredths / 100 % 60, hundredths % 100);
        clock->setString(text);
    }
    clock = nullptr;
    eng::ReleasePool::drain();
    eng::Label::releaseFonts();
}
BENCHMARK(BM_RaceClockTick);

}  // namespace
