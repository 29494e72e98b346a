// Offscreen drawing of content: a tiled map with particles over it, and the physics debug view, drawn
// by SDL's software renderer; the pictures are kept in the build folder for review.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsDebugDraw.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/TileLayer.h"
#include "engine/TileMap.h"
#include "engine/content_support.h"

using content_test::dataPath;

namespace {

std::string reviewFolder() {
    const std::filesystem::path folder =
        std::filesystem::path(BRISAVEL_PLUGIN_BUILD_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(folder);
    return folder.string();
}

class ContentRendering : public ::testing::Test {
protected:
    void open(int width, int height) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_surface, nullptr) << SDL_GetError();
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_sdl, nullptr) << SDL_GetError();
        m_renderer = std::make_unique<eng::Renderer>(m_sdl);
        eng::Renderer::setCurrent(m_renderer.get());
        // Textures cached earlier were made without a renderer and would draw nothing.
        eng::TextureCache::removeAll();
        eng::SceneManager::instance().setDesignResolutionSize(float(width), float(height));
    }

    void TearDown() override {
        eng::ReleasePool::drain();
        eng::TextureCache::removeAll();
        eng::Renderer::setCurrent(nullptr);
        m_renderer.reset();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_surface) SDL_FreeSurface(m_surface);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Draws `root` once and returns the draw calls of the frame.
    int drawFrame(eng::Node* root) {
        m_renderer->beginFrame(eng::Color4B{10, 20, 30, 255});
        root->visit(*m_renderer, eng::AffineTransform::identity(), 255);
        m_renderer->endFrame();
        SDL_RenderFlush(m_sdl);
        return m_renderer->drawCallsLastFrame();
    }

    // The pixel at (x, y) counted from the output's top-left corner.
    eng::Color4B pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
        const uint8_t* p = row + x * 4;
        return eng::Color4B{p[0], p[1], p[2], p[3]};
    }

    void save(const std::string& name) { EXPECT_TRUE(eng::writePng(m_surface, reviewFolder() + "/" + name)); }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<eng::Renderer> m_renderer;
};

constexpr eng::Color4B kClear{10, 20, 30, 255};
constexpr eng::Color4B kRed{255, 0, 0, 255};
constexpr eng::Color4B kGreen{0, 255, 0, 255};
constexpr eng::Color4B kBlue{0, 0, 255, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};
constexpr eng::Color4B kBlack{0, 0, 0, 255};

TEST_F(ContentRendering, MapWithParticlesOverIt) {
    open(64, 48);
    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::TileMap* map = eng::TileMap::create(dataPath("maps/map-zlib.tmx"));
    ASSERT_NE(map, nullptr);
    root->addChild(map, 1);
    eng::RefPtr<eng::ParticleSystem> waves(eng::ParticleSystem::create(dataPath("particles/defaults.plist")));
    ASSERT_TRUE(waves);
    waves->setPositionType(eng::ParticleSystem::PositionType::Grouped);
    waves->setStartSize(12);
    waves->setPosition(56, 8);  // over the empty bottom-right cell
    root->addChild(waves.get(), 2);
    waves->update(0.1f);
    ASSERT_GT(waves->particleCount(), 0);

    // One call for the tiles, one for those flipped diagonally (drawn from the tileset's image with x
    // and y swapped; the hidden layer draws nothing), one for the particles.
    EXPECT_EQ(drawFrame(root.get()), 3);
    save("content-map-with-particles.png");

    struct Probe {
        int x, y;  // pixels from the top-left
        eng::Color4B expected;
        const char* what;
    };
    const Probe probes[] = {
        {8, 8, kRed, "gid 1, top-left tile"},
        {24, 8, kGreen, "gid 2"},
        {40, 8, kBlue, "gid 3"},
        {52, 4, kWhite, "gid 4: white top-left quarter"},
        {60, 12, kBlack, "gid 4: black elsewhere"},
        {4, 20, kWhite, "unflipped"},
        {12, 20, kBlack, "unflipped, top-right quarter"},
        {28, 20, kWhite, "flipped horizontally: white top-right"},
        {20, 20, kBlack, "flipped horizontally: top-left"},
        {36, 28, kWhite, "flipped vertically: white bottom-left"},
        {36, 20, kBlack, "flipped vertically: top-left"},
        {52, 20, kWhite, "diagonal alone keeps the top-left quarter"},
        {44, 36, kWhite, "diagonal + horizontal: a quarter turn clockwise, white top-right"},
        {36, 36, kBlack, "diagonal + horizontal: top-left"},
        {8, 40, kClear, "gid 0 draws nothing"},
        {62, 46, kClear, "the hidden layer's tile is not drawn"},
    };
    for (const Probe& probe : probes) EXPECT_EQ(pixel(probe.x, probe.y), probe.expected) << probe.what;
    // The particle's soft dot, centred on the emitter: bright in the middle, fading to the edge.
    const eng::Color4B centre = pixel(56, 40);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.b, 200);
    const eng::Color4B edge = pixel(61, 40);
    EXPECT_LT(edge.r, centre.r);
    EXPECT_GT(edge.r, kClear.r);
}

TEST_F(ContentRendering, PhysicsDebugViewOutlinesBodiesInPoints) {
    open(128, 128);
    b2World world(b2Vec2(0, 0));
    eng::PhysicsDebugDraw debugDraw;
    debugDraw.SetFlags(b2Draw::e_shapeBit);
    world.SetDebugDraw(&debugDraw);

    // A world without bodies draws nothing.
    m_renderer->beginFrame(kClear);
    debugDraw.begin(*m_renderer, eng::AffineTransform::identity(), 64.f);
    world.DebugDraw();
    EXPECT_EQ(debugDraw.pendingTriangles(), 0);
    debugDraw.end();
    m_renderer->endFrame();
    EXPECT_EQ(m_renderer->drawCallsLastFrame(), 0);

    // A 1 × 1 m box centred at (1, 1) m, and a circle of 0.25 m at (0.5, 1.5) m.
    b2BodyDef definition;
    definition.position.Set(1, 1);
    b2Body* box = world.CreateBody(&definition);
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&square, 0.f);
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    circle.m_p.Set(-0.5f, 0.5f);
    box->CreateFixture(&circle, 0.f);

    m_renderer->beginFrame(kClear);
    debugDraw.begin(*m_renderer, eng::AffineTransform::identity(), 64.f);
    world.DebugDraw();
    EXPECT_GT(debugDraw.pendingTriangles(), 0);
    debugDraw.end();
    m_renderer->endFrame();
    SDL_RenderFlush(m_sdl);
    EXPECT_EQ(m_renderer->drawCallsLastFrame(), 1);
    save("content-physics-debug.png");

    // With 64 points per metre the box spans 32..96 points each way; the output is 128 high, y down.
    auto drawn = [this](int x, int y) { return !(pixel(x, y) == kClear); };
    EXPECT_TRUE(drawn(32, 64)) << "left edge";
    EXPECT_TRUE(drawn(96, 64)) << "right edge";
    EXPECT_TRUE(drawn(64, 128 - 96)) << "top edge";
    EXPECT_TRUE(drawn(64, 128 - 32)) << "bottom edge";
    EXPECT_TRUE(drawn(64, 64)) << "translucent fill";
    EXPECT_FALSE(drawn(20, 64)) << "outside the box";
    EXPECT_FALSE(drawn(110, 64)) << "outside the box";
    EXPECT_TRUE(drawn(32, 128 - 96 - 16)) << "the circle's top, 16 points above its centre";
    EXPECT_TRUE(drawn(32 - 16, 128 - 96)) << "the circle's left";
    EXPECT_FALSE(drawn(32, 128 - 96 - 22)) << "above the circle";
}

}  // namespace

namespace {

// A tile whose every pixel has its own colour, so that a pixel taken from a neighbour shows.
constexpr int kTileSide = 8;
eng::Color4B distinctColour(int x, int y) {
    return eng::Color4B{uint8_t(20 + x * 29), uint8_t(20 + y * 29), uint8_t(200 - x * 3 - y * 17), 255};
}

// Where the pixel (x, y) of a tile drawn with `flags` comes from in the tile's picture, worked out as
// Tiled does it: the diagonal flip (a swap of x and y) first, then the horizontal and vertical mirrors.
std::pair<int, int> sourceOf(int x, int y, uint32_t flags) {
    const int last = kTileSide - 1;
    if (flags & eng::TileLayer::kFlippedVertically) y = last - y;
    if (flags & eng::TileLayer::kFlippedHorizontally) x = last - x;
    if (flags & eng::TileLayer::kFlippedDiagonally) std::swap(x, y);
    return {x, y};
}

}  // namespace

// Diagonal flips (Tiled's rotations) drawn by the software renderer take every pixel from the right
// place of the picture, as the plain and mirrored tiles do.
TEST_F(ContentRendering, EveryPixelOfAFlippedTileComesFromItsPlaceInThePicture) {
    using eng::TileLayer;
    const uint32_t flagSets[] = {
        0,
        TileLayer::kFlippedHorizontally,
        TileLayer::kFlippedDiagonally,
        TileLayer::kFlippedDiagonally | TileLayer::kFlippedHorizontally,
        TileLayer::kFlippedDiagonally | TileLayer::kFlippedVertically,
        TileLayer::kFlippedDiagonally | TileLayer::kFlippedHorizontally | TileLayer::kFlippedVertically};
    const int tiles = int(std::size(flagSets));
    const content_test::TempFolder folder;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, kTileSide, kTileSide, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) {
            const eng::Color4B c = distinctColour(x, y);
            auto* p = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    ASSERT_TRUE(eng::writePng(picture, folder.file("distinct.png")));
    SDL_FreeSurface(picture);
    std::string gids;
    for (const uint32_t flags : flagSets) gids += (gids.empty() ? "" : ",") + std::to_string(1u | flags);
    content_test::writeBytes(folder.file("flips.tmx"),
                             "<map orientation=\"orthogonal\" width=\"" + std::to_string(tiles) +
                                 "\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                                 "<tileset firstgid=\"1\" name=\"distinct\" tilewidth=\"8\" tileheight=\"8\">"
                                 "<image source=\"distinct.png\" width=\"8\" height=\"8\"/></tileset>"
                                 "<layer name=\"flips\" width=\"" +
                                 std::to_string(tiles) + "\" height=\"1\"><data encoding=\"csv\">" + gids +
                                 "</data></layer></map>");

    open(kTileSide * tiles, kTileSide);
    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::TileMap* map = eng::TileMap::create(folder.file("flips.tmx"));
    ASSERT_NE(map, nullptr);
    root->addChild(map, 1);
    drawFrame(root.get());
    save("content-flipped-tiles.png");
    for (int tile = 0; tile < tiles; ++tile) {
        int wrong = 0;
        for (int y = 0; y < kTileSide; ++y)
            for (int x = 0; x < kTileSide; ++x) {
                const auto [sx, sy] = sourceOf(x, y, flagSets[tile]);
                wrong += pixel(tile * kTileSide + x, y) == distinctColour(sx, sy) ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0) << "tile " << tile << " (flags 0x" << std::hex << flagSets[tile] << ")";
    }
}

// A tileset's transparent colour (trans="ff00ff") is not drawn: the clear colour shows through it.
TEST_F(ContentRendering, ATilesetsTransparentColourIsNotDrawn) {
    const content_test::TempFolder folder;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, kTileSide, kTileSide, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) {
            auto* p = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
            const bool magenta = x < kTileSide / 2;
            p[0] = magenta ? 255 : 0, p[1] = magenta ? 0 : 255, p[2] = magenta ? 255 : 0, p[3] = 255;
        }
    ASSERT_TRUE(eng::writePng(picture, folder.file("keyed.png")));
    SDL_FreeSurface(picture);
    content_test::writeBytes(
        folder.file("keyed.tmx"),
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"keyed\" tilewidth=\"8\" tileheight=\"8\">"
        "<image source=\"keyed.png\" trans=\"ff00ff\" width=\"8\" height=\"8\"/></tileset>"
        "<layer name=\"keyed\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,536870913</data>"
        "</layer></map>");
    open(2 * kTileSide, kTileSide);
    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::TileMap* map = eng::TileMap::create(folder.file("keyed.tmx"));
    ASSERT_NE(map, nullptr);
    root->addChild(map, 1);
    drawFrame(root.get());
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) {
            EXPECT_EQ(pixel(x, y), x < kTileSide / 2 ? kClear : kGreen) << x << "," << y;
            // The second tile is flipped diagonally: drawn from the swapped image, keyed as well.
            EXPECT_EQ(pixel(kTileSide + x, y), y < kTileSide / 2 ? kClear : kGreen) << x << "," << y;
        }
}

namespace {

// A picture of one colour, written as a PNG.
bool writeSolidPicture(const std::string& path, int width, int height, eng::Color4B colour) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return false;
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, colour.r, colour.g, colour.b, colour.a));
    const bool written = eng::writePng(picture, path);
    SDL_FreeSurface(picture);
    return written;
}

}  // namespace

// Tiles of two tilesets that reach over their neighbours' cells are drawn in the map's render order,
// whatever tileset they come from. Cells of 4 points, tiles of 8 × 8 (red of the first tileset, blue of
// the second), each covering its own cell, the one to its right and the two above. In the first pair
// a blue tile at column 1, row 1 and a red one at column 0, row 2 share the cell (1, 1); in the second,
// a blue tile at column 3 and a red one at column 4 of row 2 share the cells of column 4.
TEST_F(ContentRendering, OverlappingTilesOfTwoTilesetsFollowTheRenderOrder) {
    const content_test::TempFolder folder;
    ASSERT_TRUE(writeSolidPicture(folder.file("red.png"), 8, 8, kRed));
    ASSERT_TRUE(writeSolidPicture(folder.file("blue.png"), 8, 8, kBlue));
    struct Case {
        const char* renderOrder;
        eng::Color4B rowsShared;     // the cell (1, 1): red when row 2 is drawn after row 1
        eng::Color4B columnsShared;  // the cells (4, 1) and (4, 2): red when column 4 comes after 3
    };
    const Case cases[] = {{"right-down", kRed, kRed},
                          {"right-up", kBlue, kRed},
                          {"left-down", kRed, kBlue},
                          {"left-up", kBlue, kBlue}};
    open(24, 12);
    for (const Case& c : cases) {
        const std::string file = folder.file(std::string(c.renderOrder) + ".tmx");
        content_test::writeBytes(
            file, std::string("<map orientation=\"orthogonal\" renderorder=\"") + c.renderOrder +
                      "\" width=\"6\" height=\"3\" tilewidth=\"4\" tileheight=\"4\">"
                      "<tileset firstgid=\"1\" name=\"red\" tilewidth=\"8\" tileheight=\"8\">"
                      "<image source=\"red.png\" width=\"8\" height=\"8\"/></tileset>"
                      "<tileset firstgid=\"2\" name=\"blue\" tilewidth=\"8\" tileheight=\"8\">"
                      "<image source=\"blue.png\" width=\"8\" height=\"8\"/></tileset>"
                      "<layer name=\"tall\" width=\"6\" height=\"3\"><data encoding=\"csv\">"
                      "0,0,0,0,0,0,"
                      "0,2,0,0,0,0,"
                      "1,0,0,2,1,0</data></layer></map>");
        eng::RefPtr<eng::Node> root(eng::Node::create());
        eng::TileMap* map = eng::TileMap::create(file);
        ASSERT_NE(map, nullptr) << c.renderOrder;
        root->addChild(map, 1);
        drawFrame(root.get());
        save(std::string("content-render-order-") + c.renderOrder + ".png");
        // The centre of the cell (column, row), rows from the top as in the map.
        auto cell = [this](int column, int row) { return pixel(column * 4 + 2, row * 4 + 2); };
        EXPECT_EQ(cell(1, 1), c.rowsShared) << c.renderOrder;
        EXPECT_EQ(cell(4, 1), c.columnsShared) << c.renderOrder;
        EXPECT_EQ(cell(4, 2), c.columnsShared) << c.renderOrder;
        // Cells that only one tile covers keep its colour in every order.
        EXPECT_EQ(cell(0, 1), kRed) << c.renderOrder;
        EXPECT_EQ(cell(2, 0), kBlue) << c.renderOrder;
        EXPECT_EQ(cell(5, 2), kRed) << c.renderOrder;
        EXPECT_EQ(cell(3, 1), kBlue) << c.renderOrder;
        EXPECT_EQ(cell(0, 0), kClear) << c.renderOrder;
    }
}

// Tiles that overlap but come from one picture still go in one draw call.
TEST_F(ContentRendering, OverlappingTilesOfOneTilesetAreOneDrawCall) {
    const content_test::TempFolder folder;
    ASSERT_TRUE(writeSolidPicture(folder.file("red.png"), 8, 8, kRed));
    content_test::writeBytes(folder.file("tall.tmx"),
                             "<map orientation=\"orthogonal\" width=\"4\" height=\"2\" tilewidth=\"4\" "
                             "tileheight=\"4\"><tileset firstgid=\"1\" name=\"red\" tilewidth=\"8\" "
                             "tileheight=\"8\"><image source=\"red.png\" width=\"8\" height=\"8\"/></tileset>"
                             "<layer name=\"tall\" width=\"4\" height=\"2\"><data encoding=\"csv\">"
                             "1,1,0,1,1,0,1,1</data></layer></map>");
    open(16, 8);
    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::TileMap* map = eng::TileMap::create(folder.file("tall.tmx"));
    ASSERT_NE(map, nullptr);
    root->addChild(map, 1);
    EXPECT_EQ(drawFrame(root.get()), 1);
}
