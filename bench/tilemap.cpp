// A 100 × 100 map of 64-point sea tiles scrolled across a 1536 × 864 screen, as the race camera does.
// Reports draw calls and tiles sent per frame; the null renderer measures culling and batching alone,
// the software renderer a whole frame of pixels as the headless host draws it.
#include "engine/TileMap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

// One frame: the map placed so that the camera sweeps it diagonally, frame after frame.
void scrollFrames(benchmark::State& state, eng::Renderer& renderer) {
    eng::SceneManager::instance().setDesignResolutionSize(kScreenWidth, kScreenHeight);
    eng::RefPtr<eng::TileMap> map(eng::TileMap::create(writeMap()));
    if (!map) {
        state.SkipWithError("the map could not be read");
        return;
    }
    const eng::TileLayer* layer = map->layerNamed("Sea");
    const float rangeX = map->getContentSize().width - kScreenWidth;
    const float rangeY = map->getContentSize().height - kScreenHeight;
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
    }
    state.counters["draw_calls"] = benchmark::Counter(double(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["tiles"] = benchmark::Counter(double(tiles), benchmark::Counter::kAvgIterations);
}

void BM_TileMapScroll_CullingAndBatching(benchmark::State& state) {
    eng::Renderer renderer(nullptr);
    scrollFrames(state, renderer);
}
BENCHMARK(BM_TileMapScroll_CullingAndBatching)->Unit(benchmark::kMicrosecond);

void BM_TileMapScroll_SoftwareFrame(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, int(kScreenWidth), int(kScreenHeight), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
    } else {
        auto renderer = std::make_unique<eng::Renderer>(sdl);
        eng::Renderer::setCurrent(renderer.get());
        eng::TextureCache::removeAll();  // textures must be made on this renderer
        scrollFrames(state, *renderer);
        eng::TextureCache::removeAll();
        eng::Renderer::setCurrent(nullptr);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
    }
    if (surface) SDL_FreeSurface(surface);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_TileMapScroll_SoftwareFrame)->Unit(benchmark::kMillisecond);

}  // namespace
