// One headless frame of 1000 sprites from one sheet, drawn by SDL's software renderer into a
// 1536 x 1024 surface. The counter "draw_calls" is the number of SDL draw calls per frame; the sprites
// of one sheet must merge into a handful of calls (3 at most), not one per sprite.
// The baseline beside it hands the same quads, already in pixels, straight to SDL_RenderGeometry on the
// same renderer. Each runs twice: "drawn" on the headless host's software renderer, where SDL draws
// inside the call, so the time is mostly SDL's rasterising; and "queued" on a software renderer that
// batches, whose rasterising (SDL_RenderFlush) is left out of the timing, so the time is the submission
// alone. The ratio of ours to the baseline is what our submission adds to SDL's own.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
// The frames hold the atlas.
eng::Texture* addSheet() {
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
    return texture;
}

enum Mode { kDrawn, kQueued };

// A batching software renderer on a hidden window of the dummy video driver.
SDL_Renderer* queuingRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software")
            return SDL_CreateRenderer(window, i, 0);
    }
    return nullptr;
}

// The SDL renderer, our renderer over it, the sheet and the sprites, made once per benchmark.
class SpriteScene {
public:
    explicit SpriteScene(Mode mode) : m_mode(mode) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        m_ready = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (mode == kQueued) {
            // Small: its rasterising is not timed, and most quads fall outside it, so it is quick.
            m_window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
            m_sdl = m_window ? queuingRenderer(m_window) : nullptr;
        } else {
            m_target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            m_sdl = m_target ? SDL_CreateSoftwareRenderer(m_target) : nullptr;
        }
        m_ready = m_ready && m_sdl;
        m_renderer = std::make_unique<eng::Renderer>(m_sdl);
        eng::Renderer::setCurrent(m_renderer.get());
        m_renderer->setViewport(eng::Rect(0, 0, kWidth, kHeight), eng::Size(kWidth, kHeight));
        m_atlas = addSheet();
        m_root = eng::Node::create();
        for (int i = 0; i < kSprites; ++i) {
            eng::Sprite* sprite =
                eng::Sprite::createWithSpriteFrameName("frame" + std::to_string(i % 16) + ".png");
            sprite->setPosition(float((i * 37) % kWidth), float((i * 53) % kHeight));
            sprite->setRotation(float(i % 360));
            m_root->addChild(sprite);
        }
        eng::ReleasePool::drain();
    }
    ~SpriteScene() {
        m_root = nullptr;
        eng::SpriteFrameCache::instance().removeAll();
        eng::ReleasePool::drain();
        eng::Renderer::setCurrent(nullptr);
        m_renderer.reset();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_target) SDL_FreeSurface(m_target);
        if (m_window) SDL_DestroyWindow(m_window);
    }
    SpriteScene(const SpriteScene&) = delete;
    SpriteScene& operator=(const SpriteScene&) = delete;

    bool ready() const { return m_ready; }
    // Where a frame's SDL drawing is kept out of the timing, it is done here with the clock stopped.
    void rasteriseUntimed(benchmark::State& state) {
        if (m_mode != kQueued) return;
        state.PauseTiming();
        SDL_RenderFlush(m_sdl);
        state.ResumeTiming();
    }
    eng::Renderer& renderer() { return *m_renderer; }
    eng::Node& root() { return *m_root; }
    SDL_Renderer* sdl() const { return m_sdl; }

    // Every sprite's quad in output pixels (y down), as SDL takes it, with the indices of two triangles.
    void rawQuads(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) const {
        for (eng::Node* node : m_root->getChildren()) {
            auto* sprite = static_cast<eng::Sprite*>(node);
            const eng::AffineTransform t = sprite->nodeToParentTransform();
            const eng::Size size = sprite->getContentSize();
            const eng::Rect& region = sprite->getTextureRect();
            const float u0 = region.origin.x / kAtlasSide, u1 = region.maxX() / kAtlasSide;
            const float v0 = region.origin.y / kAtlasSide, v1 = region.maxY() / kAtlasSide;
            const eng::Vec2 corners[4] = {
                {0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
            const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
            const int base = int(vertices.size());
            for (int c = 0; c < 4; ++c) {
                const eng::Vec2 p = t.apply(corners[c]);
                // On whole pixels, as our renderer puts them for SDL's software renderer.
                const SDL_FPoint pixel{std::round(p.x), std::round(float(kHeight) - p.y)};
                vertices.push_back({pixel, {255, 255, 255, 255}, uv[c]});
            }
            for (int index : {0, 1, 2, 2, 1, 3}) indices.push_back(base + index);
        }
    }
    SDL_Texture* atlas() const { return m_atlas->sdlTexture(); }

    static constexpr int kWidth = 1536;
    static constexpr int kHeight = 1024;

private:
    static constexpr float kAtlasSide = kFramesPerSide * kFrameSize;
    Mode m_mode;
    bool m_ready = false;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<eng::Renderer> m_renderer;
    eng::RefPtr<eng::Node> m_root;
    eng::Texture* m_atlas = nullptr;  // held by its frames in the frame cache
};

void BM_ThousandSpritesOfOneSheet(benchmark::State& state) {
    SpriteScene scene(Mode(state.range(0)));
    if (!scene.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    eng::Renderer& renderer = scene.renderer();
    for (auto _ : state) {
        renderer.beginFrame({0, 0, 0, 255});
        scene.root().visit(renderer, eng::AffineTransform::identity(), 255);
        renderer.flush();
        scene.rasteriseUntimed(state);
        renderer.endFrame();
    }
    state.counters["draw_calls"] = renderer.drawCallsLastFrame();
    state.counters["sprites"] = kSprites;
    if (renderer.drawCallsLastFrame() > 3) state.SkipWithError("more than 3 draw calls for one sheet");
}
BENCHMARK(BM_ThousandSpritesOfOneSheet)
    ->ArgName("queued")
    ->Arg(kDrawn)
    ->Arg(kQueued)
    ->Unit(benchmark::kMillisecond);

// The same quads as one SDL_RenderGeometry call per frame, with the same clear and flush.
void BM_ThousandQuadsStraightToSdl(benchmark::State& state) {
    SpriteScene scene(Mode(state.range(0)));
    if (!scene.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    scene.rawQuads(vertices, indices);
    SDL_Renderer* sdl = scene.sdl();
    SDL_SetTextureBlendMode(scene.atlas(), SDL_BLENDMODE_BLEND);
    const SDL_Rect viewport{0, 0, SpriteScene::kWidth, SpriteScene::kHeight};
    for (auto _ : state) {
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderSetClipRect(sdl, &viewport);
        SDL_RenderGeometry(sdl, scene.atlas(), vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        scene.rasteriseUntimed(state);
        SDL_RenderFlush(sdl);
    }
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_ThousandQuadsStraightToSdl)
    ->ArgName("queued")
    ->Arg(kDrawn)
    ->Arg(kQueued)
    ->Unit(benchmark::kMillisecond);

}  // namespace
