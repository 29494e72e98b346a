// A 100 × 100 map of 64-point sea tiles scrolled across a 1536 × 864 screen, as the race camera does.
// Reports draw calls and tiles sent per frame; the null renderer measures culling and batching alone,
// the software renderer a whole frame of pixels as the headless host draws it. BM_TileMapScroll_GameScale
// draws the map as the game does, in a window 1536 units wide at 1280x800 and 2400x1080 pixels (tiles
// of 53.3 and 100 pixels), each frame beside the floor: one opaque copy of a window-sized texture, both in
// the thread's CPU time.
#include "engine/TileMap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/FullWindowCopy.h"
#include "bench/Statistics.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 100;
constexpr float kScreenWidth = 1536.f;
constexpr float kScreenHeight = 864.f;

// Writes the map next to a copy of the game's sea tiles, in a folder of its own.
std::string writeMap() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brisavel-bench-tilemap";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(BRISAVEL_DEFAULT_ASSET_DIR) + "/TileMaps/sea_tiles.png",
                               folder / "sea_tiles.png", std::filesystem::copy_options::overwrite_existing);
    std::string csv;
    for (int i = 0; i < kColumns * kRows; ++i)
        csv += (i ? "," : "") + std::to_string(1 + (i * 7 + i / kColumns) % 16);
    std::ofstream(folder / "bench.tmx")
        << "<map orientation=\"orthogonal\" width=\"" << kColumns << "\" height=\"" << kRows
        << "\" tilewidth=\"64\" tileheight=\"64\">"
        << "<tileset firstgid=\"1\" name=\"sea\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"16\" "
           "columns=\"4\">"
        << "<image source=\"sea_tiles.png\" width=\"256\" height=\"256\"/></tileset>"
        << "<layer name=\"Sea\" width=\"" << kColumns << "\" height=\"" << kRows
        << "\"><data encoding=\"csv\">" << csv << "</data></layer></map>";
    return (folder / "bench.tmx").string();
}

// One frame: the map placed so that the camera sweeps it diagonally, frame after frame. `afterFrame`
// runs after each frame, timed with it.
void scrollFrames(benchmark::State& state, eng::Renderer& renderer,
                  eng::Size screen = {kScreenWidth, kScreenHeight},
                  const std::function<void()>& afterFrame = {}) {
    eng::SceneManager::instance().setDesignResolutionSize(screen.width, screen.height);
    eng::RefPtr<eng::TileMap> map(eng::TileMap::create(writeMap()));
    if (!map) {
        state.SkipWithError("the map could not be read");
        return;
    }
    const eng::TileLayer* layer = map->layerNamed("Sea");
    const float rangeX = map->getContentSize().width - screen.width;
    const float rangeY = map->getContentSize().height - screen.height;
    int frame = 0;
    int64_t drawCalls = 0;
    int64_t tiles = 0;
    for (auto _ : state) {
        const float t = float(frame++ % 600) / 600.f;
        map->setPosition(-rangeX * t, -rangeY * (0.5f + 0.5f * std::sin(t * 6.2831853f)));
        renderer.beginFrame(eng::Color4B{0, 0, 0, 255});
        map->visit(renderer, eng::AffineTransform::identity(), 255);
        renderer.endFrame();
        drawCalls += renderer.drawCallsLastFrame();
        tiles += layer->tilesDrawnLastFrame();
        if (afterFrame) afterFrame();
    }
    state.counters["draw_calls"] = benchmark::Counter(double(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["tiles"] = benchmark::Counter(double(tiles), benchmark::Counter::kAvgIterations);
}

void BM_TileMapScroll_CullingAndBatching(benchmark::State& state) {
    eng::Renderer renderer(nullptr);
    scrollFrames(state, renderer);
}
BENCHMARK(BM_TileMapScroll_CullingAndBatching)->Unit(benchmark::kMicrosecond);

// Runs `frames` with a software renderer on an output of `width` x `height` pixels, made current so
// that the map's textures live on it.
void onSoftwareRenderer(benchmark::State& state, int width, int height,
                        const std::function<void(eng::Renderer&, SDL_Renderer*)>& frames) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
    } else {
        auto renderer = std::make_unique<eng::Renderer>(sdl);
        eng::Renderer::setCurrent(renderer.get());
        eng::TextureCache::removeAll();  // textures must be made on this renderer
        frames(*renderer, sdl);
        eng::TextureCache::removeAll();
        eng::Renderer::setCurrent(nullptr);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
    }
    if (surface) SDL_FreeSurface(surface);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_TileMapScroll_SoftwareFrame(benchmark::State& state) {
    onSoftwareRenderer(state, int(kScreenWidth), int(kScreenHeight),
                       [&](eng::Renderer& renderer, SDL_Renderer*) { scrollFrames(state, renderer); });
}
BENCHMARK(BM_TileMapScroll_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_TileMapScroll_GameScale(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const eng::Size screen(kScreenWidth, kScreenWidth * float(height) / float(width));
    std::vector<double> frames;
    std::vector<double> floors;
    onSoftwareRenderer(state, width, height, [&](eng::Renderer& renderer, SDL_Renderer* sdl) {
        renderer.setViewport(eng::Rect(0, 0, float(width), float(height)), screen);
        bench::FullWindowCopy floor(sdl);
        timespec start{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        scrollFrames(state, renderer, screen, [&] {
            timespec drawn{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &drawn);
            frames.push_back(double(drawn.tv_sec - start.tv_sec) * 1e6 +
                             double(drawn.tv_nsec - start.tv_nsec) / 1e3);
            floors.push_back(bench::cpuMicrosecondsOf([&] { floor.draw(); }));
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        });
    });
    state.counters["frame_us_median"] = bench::median(frames);
    state.counters["frame_us_worst"] = bench::worst(frames);
    state.counters["floor_us_median"] = bench::median(floors);
    state.counters["ratio_median"] = bench::median(frames) / std::max(bench::median(floors), 1e-9);
}
BENCHMARK(BM_TileMapScroll_GameScale)->Args({1280, 800})->Args({2400, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
