/*
 * Loads TMX maps through `TileMap::create` and checks what comes out: tiles and flip flags,
 * objects, properties, limits and the tiles sent to the renderer. A map that is read comes back as
 * an object, possibly with warnings in the log; a refused one comes back null with a single log
 * line, so tests set up a `LogCapture` before the load and assert the map before using it. Input
 * is either a file from the test data or XML written to a `TempFolder` with the tile image copied
 * beside it. The drawing tests fix the design resolution first, because the tile counts they
 * expect depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/TileMap.h"
#include "engine/content_support.h"

using content_test::dataPath;
using content_test::LogCapture;
using content_test::TempFolder;
using eng::TileLayer;
using eng::TileMap;
using eng::Vec2;

namespace {

// Keeps a map alive for the test without the frame loop's release pool.
struct HeldMap {
    explicit HeldMap(TileMap* created) : map(created) {}
    eng::RefPtr<TileMap> map;
    // Gives null when `create` refused the file, so a test has to assert `map.map` before its
    // first use of the arrow.
    TileMap* operator->() const { return map.get(); }
};

constexpr uint32_t H = TileLayer::kFlippedHorizontally;
constexpr uint32_t V = TileLayer::kFlippedVertically;
constexpr uint32_t D = TileLayer::kFlippedDiagonally;

TEST(TileMap, EveryEncodingGivesTheSameTiles) {
    // One table of expected tiles serves all six files, so a decoder that swaps bytes, rows or
    // flag bits differs from it in at least one place.
    for (const char* file : {"map-csv.tmx", "map-base64.tmx", "map-zlib.tmx", "map-gzip.tmx", "map-xml.tmx",
                             "map-external-tileset.tmx"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        HeldMap map(TileMap::create(dataPath(std::string("maps/") + file)));
        ASSERT_TRUE(map.map);
        EXPECT_EQ(map->getMapSize(), eng::Size(4, 3));
        EXPECT_EQ(map->getTileSize(), eng::Size(16, 16));
        // 4 columns of 16 by 3 rows of 16 make 64 x 48.
        EXPECT_EQ(map->getContentSize(), eng::Size(64, 48));
        EXPECT_EQ(map->getAnchorPoint(), Vec2(0, 0));
        ASSERT_EQ(map->getTilesets().size(), 1u);
        EXPECT_EQ(map->getTilesets()[0].tileCount, 4u);
        ASSERT_TRUE(map->getTilesets()[0].texture);
        const TileLayer* ground = map->layerNamed("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->getLayerSize(), eng::Size(4, 3));
        struct Tile {
            Vec2 at;
            uint32_t gid;
            uint32_t flags;
        };
        // Places are column then row, with row 0 at the top. The flip bits share the stored number
        // with the GID, so a flipped tile 4 must read as GID 4 with its flags reported separately.
        // The place (0, -0.5) catches a plain cast to int: that truncates to row 0 and would
        // wrongly return the 1 stored there.
        const Tile tiles[] = {
            {{0, 0}, 1, 0}, {{1, 0}, 2, 0},  {{2, 0}, 3, 0},     {{3, 0}, 4, 0},  // the top row
            {{0, 1}, 4, 0}, {{1, 1}, 4, H},  {{2, 1}, 4, V},     {{3, 1}, 4, D},  // flags masked out of GIDs
            {{0, 2}, 0, 0}, {{1, 2}, 1, 0},  {{2, 2}, 4, D | H}, {{3, 2}, 0, 0},  // the bottom row
            {{4, 0}, 0, 0}, {{-1, 0}, 0, 0}, {{0, 3}, 0, 0},     {{0, -0.5f}, 0, 0},  // off the layer
        };
        for (const Tile& tile : tiles) {
            EXPECT_EQ(ground->tileGIDAt(tile.at), tile.gid) << tile.at.x << "," << tile.at.y;
            EXPECT_EQ(ground->tileFlagsAt(tile.at), tile.flags) << tile.at.x << "," << tile.at.y;
        }
        // No place on the layer at all: never turned into an index.
        for (const Vec2 at : {Vec2(std::nanf(""), 0), Vec2(0, std::nanf("")), Vec2(9e9f, 0)}) {
            // NaN makes every ordered comparison false, so a test such as "below 0 or beyond the
            // width" lets it through, and 9e9 does not fit a 32-bit int. Converting either to an
            // int is undefined, so the range has to be settled while the value is still a float.
            EXPECT_EQ(ground->tileGIDAt(at), 0u);
            EXPECT_EQ(ground->tileFlagsAt(at), 0u);
        }
        // An image layer costs a log line but not the map.
        EXPECT_TRUE(log.contains("image layer \"backdrop\" ignored"));
    }
}

TEST(TileMap, ObjectsAreTextDictionariesWithLowerLeftRectangles) {
    HeldMap map(TileMap::create(dataPath("maps/map-csv.tmx")));
    ASSERT_TRUE(map.map);
    const eng::TileObjectGroup* buoys = map->objectGroupNamed("Buoy path");
    ASSERT_NE(buoys, nullptr);
    const auto& objects = buoys->getObjects();
    ASSERT_EQ(objects.size(), 3u);
    // File order is kept; TMX's y (top-left, down) becomes lower-left, up: 48 − y − height.
    const eng::ValueMap& second = objects[0];
    EXPECT_EQ(second.at("name").asString(), "1");
    EXPECT_EQ(second.at("type").asString(), "buoy");
    EXPECT_EQ(second.at("passingSide").asString(), "left");
    EXPECT_EQ(second.at("x").asString(), "40");
    // With a height of 16, a y of 24 here stands for 8 in the file: 48 − 8 − 16 = 24.
    EXPECT_EQ(second.at("y").asString(), "24");
    EXPECT_EQ(second.at("width").asString(), "8");
    EXPECT_EQ(second.at("height").asString(), "16");
    // Numbers are kept as text too, so callers convert when they read, as `asInteger` does for
    // `startLine` below.
    for (const auto& [key, value] : second) EXPECT_TRUE(value.isString()) << key;

    const eng::ValueMap* first = buoys->objectNamed("0");
    ASSERT_NE(first, nullptr);
    // A fraction must survive the flip of the y axis and be written without padding zeros.
    EXPECT_EQ(first->at("y").asString(), "9.5");
    EXPECT_EQ(first->at("x").asString(), "8") << "the object's own x wins over a property named x";

    // A tile object's y is its lower edge already; its gid loses the flip flags; "class" is its type.
    const eng::ValueMap* flag = buoys->objectNamed("flag");
    ASSERT_NE(flag, nullptr);
    // No height is subtracted for a tile object: 48 − 48 = 0 for one standing on the map's bottom
    // edge.
    EXPECT_EQ(flag->at("y").asString(), "0");
    EXPECT_EQ(flag->at("gid").asString(), "2");
    EXPECT_EQ(flag->at("type").asString(), "marker");
    EXPECT_EQ(buoys->objectNamed("nobody"), nullptr);

    const eng::TileObjectGroup* lines = map->objectGroupNamed("Lines");
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->getObjects().size(), 1u);
    const eng::ValueMap& start = lines->getObjects()[0];
    EXPECT_EQ(start.at("startLine").asInteger(), 1);
    EXPECT_EQ(start.at("y").asString(), "40");
    // A property the object lacks is absent from the dictionary, not present with an empty value.
    EXPECT_EQ(start.count("arrivalLine"), 0u);
    EXPECT_EQ(lines->getProperties().at("colour").asString(), "orange");
    EXPECT_EQ(start.count("colour"), 0u) << "group properties stay with the group";
    // Names must match in full; "Buoys" does not find "Buoy path".
    EXPECT_EQ(map->objectGroupNamed("Buoys"), nullptr);
}

TEST(TileMap, PropertiesAndLayerAttributes) {
    HeldMap map(TileMap::create(dataPath("maps/map-csv.tmx")));
    ASSERT_TRUE(map.map);
    EXPECT_EQ(map->getProperties().at("author").asString(), "content");
    EXPECT_EQ(map->getProperties().at("notes").asString(), "two\nlines");
    const TileLayer* ground = map->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getProperties().at("depth").asString(), "3");
    const TileLayer* hidden = map->layerNamed("hidden");
    ASSERT_NE(hidden, nullptr);
    // A hidden layer is still loaded and can be found by name; it just starts out invisible.
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->getPosition(), Vec2(4, -2));
    EXPECT_GT(hidden->getZOrder(), ground->getZOrder());
    // "Buoy path" exists in this file, but as an object group, and `layerNamed` looks among tile
    // layers alone.
    EXPECT_EQ(map->layerNamed("Buoy path"), nullptr);
}

TEST(TileMap, BrokenMapsAreRefusedWithOneLine) {
    struct Case {
        const char* file;
        const char* fault;
    };
    // Each fault is a fragment of the expected message, so wording around it may change freely.
    // Two numbers are derived: a layer of 12 tiles at 4 bytes each needs 48 bytes, and 4294967296
    // is 2^32, the first value that no longer fits a 32-bit GID.
    const Case cases[] = {
        {"missing.tmx", "not found"},
        {"empty.tmx", "malformed XML"},
        {"garbled.tmx", "malformed XML"},
        {"not-a-map.tmx", "no <map>"},
        {"not-orthogonal.tmx", "orthogonal only"},
        {"infinite.tmx", "infinite"},
        {"huge.tmx", "too large"},
        {"huge-layer.tmx", "too large"},
        {"missing-width.tmx", "width"},
        {"zero-tile-width.tmx", "tile width"},
        {"bad-base64.tmx", "bad base64"},
        {"bad-zlib.tmx", "damaged"},
        {"truncated-zlib.tmx", "cut short"},
        {"too-many-tiles-zlib.tmx", "more tiles than the layer"},
        {"short-base64.tmx", "the layer needs 48"},
        {"short-csv.tmx", "CSV data holds 3 tiles"},
        {"long-csv.tmx", "more than 12 tiles"},
        {"bad-csv.tmx", "unexpected character 'x'"},
        {"csv-beyond-32-bits.tmx", "beyond 32 bits"},
        {"zstd.tmx", "unsupported compression"},
        {"missing-tsx.tmx", "nowhere.tsx not found"},
        {"duplicate-firstgid.tmx", "two tilesets"},
        {"tileset-without-image.tmx", "no image"},
        {"bad-object-coordinate.tmx", "no number"},
        {"no-layer-data.tmx", "no <data>"},
        {"bad-xml-gid.tmx", "a bad tile gid \"4294967296\""},
        {"bad-object-gid.tmx", "has a bad gid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(TileMap::create(dataPath(std::string("broken/maps/") + c.file)), nullptr);
        ASSERT_EQ(log.lines().size(), 1u) << log.lines()[1];
        // The line has to name the file as well as the fault, or a log from a game with many maps
        // would not tell which one to mend.
        EXPECT_TRUE(log.contains(c.file));
        EXPECT_TRUE(log.contains(c.fault)) << log.lines()[0];
    }
}

// 256 tile layers or tilesets are read; one more refuses the map with the limit in its line.
TEST(TileMap, LayerAndTilesetCountsAreBounded) {
    TempFolder folder;
    // The generated XML names the image by its bare file name, so a copy goes into the same folder
    // as the map.
    content_test::writeBytes(folder.file("tiles.png"), content_test::readBytes(dataPath("maps/tiles.png")));
    // Builds a 1 x 1 map. Each tileset cuts four tiles out of the image, so first GIDs go up in
    // steps of 4 (1, 5, 9, ...) and the ranges meet without overlapping; a repeated first GID
    // would be refused for another reason than the count.
    auto mapWith = [](int tilesets, int layers) {
        std::string xml = "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">";
        for (int i = 0; i < tilesets; ++i)
            xml += "<tileset firstgid=\"" + std::to_string(1 + 4 * i) +
                   "\" tilewidth=\"16\" tileheight=\"16\" spacing=\"2\" margin=\"1\">"
                   "<image source=\"tiles.png\" width=\"36\" height=\"36\"/></tileset>";
        for (int i = 0; i < layers; ++i) xml += "<layer><data encoding=\"csv\">1</data></layer>";
        return xml + "</map>";
    };
    struct Case {
        int tilesets;
        int layers;
        const char* fault;  // null: the map is read
    };
    // Both limits are tried on either side, with the other count held at 1 so that just one limit
    // can be the cause of a refusal.
    const Case cases[] = {
        {256, 1, nullptr},
        {1, 256, nullptr},
        {257, 1, "more than 256 tilesets"},
        {1, 257, "more than 256 tile layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tilesets << " tilesets, " << c.layers << " layers");
        content_test::writeBytes(folder.file("many.tmx"), mapWith(c.tilesets, c.layers));
        LogCapture log;
        HeldMap map(TileMap::create(folder.file("many.tmx")));
        if (!c.fault) {
            ASSERT_TRUE(map.map);
            EXPECT_EQ(map->getTilesets().size(), size_t(c.tilesets));
            // Tile layers are the map node's children, so the child count equals the number of
            // layers read.
            EXPECT_EQ(map->getChildrenCount(), size_t(c.layers));
            continue;
        }
        EXPECT_FALSE(map.map);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.fault)) << log.lines()[0];
    }
}

class TileMapDrawing : public ::testing::Test {
protected:
    // The screen is 64 x 48, which is 4 x 3 cells of 16; the visible tile counts below are worked
    // out from this size.
    void SetUp() override { eng::SceneManager::instance().setDesignResolutionSize(64, 48); }

    // Draws `map` alone with the null renderer; returns the draw calls.
    static int drawOnce(TileMap* map) {
        // The map is visited directly, with no scene, under an identity transform and full
        // opacity, so just its own position and scale decide what is on screen. The count is read
        // after `endFrame` closes the frame. The visit also updates each layer's
        // `tilesDrawnLastFrame`, which tests read afterwards.
        eng::Renderer renderer(nullptr);
        renderer.beginFrame(eng::Color4B{0, 0, 0, 255});
        map->visit(renderer, eng::AffineTransform::identity(), 255);
        renderer.endFrame();
        return renderer.drawCallsLastFrame();
    }
};

TEST_F(TileMapDrawing, TilesBeyondTheTilesetAreKeptButNotDrawn) {
    LogCapture log;
    HeldMap map(TileMap::create(dataPath("broken/maps/gid-beyond-tileset.tmx")));
    ASSERT_TRUE(map.map);
    EXPECT_TRUE(log.contains("5 tiles with a GID beyond the tilesets"));
    EXPECT_EQ(map->layerNamed("ground")->orphanTileCount(), 5u);
    // The unknown GID stays readable as stored, although no tileset can supply a picture for it.
    EXPECT_EQ(map->layerNamed("ground")->tileGIDAt(Vec2(3, 2)), 99u);
    // Tiles of one layer that share a texture go out as a single draw call, here with four tiles
    // in it.
    EXPECT_EQ(drawOnce(map.map.get()), 1);
    EXPECT_EQ(map->layerNamed("ground")->tilesDrawnLastFrame(), 4);
}

TEST_F(TileMapDrawing, MissingImageLeavesTheMapUsable) {
    LogCapture log;
    HeldMap map(TileMap::create(dataPath("broken/maps/missing-image.tmx")));
    ASSERT_TRUE(map.map);
    EXPECT_TRUE(log.contains("no-such-image.png"));
    EXPECT_FALSE(map->getTilesets()[0].texture);
    // Without a texture the tile numbers and objects still load; the map just issues no draw
    // calls.
    EXPECT_EQ(map->layerNamed("ground")->tileGIDAt(Vec2(0, 0)), 1u);
    EXPECT_NE(map->objectGroupNamed("Lines"), nullptr);
    EXPECT_EQ(drawOnce(map.map.get()), 0);
}

// A 100 x 100 map of 16-point tiles on a 64 x 48 screen: only the tiles on screen are sent.
TEST_F(TileMapDrawing, OnlyVisibleTilesAreSubmitted) {
    TempFolder folder;
    content_test::writeBytes(folder.file("tiles.png"), content_test::readBytes(dataPath("maps/tiles.png")));
    std::string csv;
    for (int i = 0; i < 100 * 100; ++i) csv += i ? ",1" : "1";
    content_test::writeBytes(folder.file("big.tmx"),
                             "<map orientation=\"orthogonal\" width=\"100\" height=\"100\" tilewidth=\"16\" "
                             "tileheight=\"16\"><tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\" "
                             "spacing=\"2\" margin=\"1\"><image source=\"tiles.png\"/></tileset>"
                             "<layer name=\"sea\"><data encoding=\"csv\">" +
                                 csv + "</data></layer></map>");
    HeldMap map(TileMap::create(folder.file("big.tmx")));
    ASSERT_TRUE(map.map);
    // Two tiles fit along each side of the 36-pixel image: margin 1 + 16 + spacing 2 + 16 + margin
    // 1 = 36, so 2 x 2 = 4.
    EXPECT_EQ(map->getTilesets()[0].tileCount, 4u) << "counted from the image when the file says nothing";
    struct Case {
        Vec2 position;
        float scale;
        int tiles;
    };
    // The visible cells run from floor(left / 16) to floor(right / 16) in map units, clamped to
    // the map, and likewise for rows. At −1580 the left edge lies at 1580 / 16 = 98.75, so columns
    // 98 and 99 remain. At scale 0.5 the screen covers 128 x 96 map units, giving columns 0 to 8
    // and rows 0 to 6, hence 9 x 7. A scale of 0 has no inverse to map the screen back with, so
    // nothing may be drawn.
    const Case cases[] = {
        {{0, 0}, 1.f, 5 * 4},          // the screen's edges touch a fifth column and a fourth row
        {{-800, -800}, 1.f, 5 * 4},    // somewhere in the middle
        {{-8, -8}, 1.f, 5 * 4},        // half tiles at every edge
        {{-1580, -1580}, 1.f, 2 * 2},  // the map's top-right corner
        {{200, 0}, 1.f, 0},            // wholly off screen
        {{0, 0}, 0.5f, 9 * 7},         // zoomed out
        {{0, 0}, 0.f, 0},              // squashed flat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << " x" << c.scale);
        map->setPosition(c.position);
        map->setScale(c.scale);
        const int drawCalls = drawOnce(map.map.get());
        EXPECT_EQ(map->layerNamed("sea")->tilesDrawnLastFrame(), c.tiles);
        // When no tile is visible, not even an empty batch may be submitted.
        EXPECT_EQ(drawCalls, c.tiles > 0 ? 1 : 0);
    }
}

// Tiles twice as tall as a map cell reach up into the cell above: a cell just below the screen can
// still show the top half of its tile.
TEST_F(TileMapDrawing, TallTilesBelowTheScreenStillShow) {
    TempFolder folder;
    content_test::writeBytes(folder.file("tiles.png"), content_test::readBytes(dataPath("maps/tiles.png")));
    content_test::writeBytes(
        folder.file("tall.tmx"),
        "<map width=\"1\" height=\"4\" tilewidth=\"16\" tileheight=\"16\">"
        "<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"32\" spacing=\"2\" margin=\"1\">"
        "<image source=\"tiles.png\" width=\"36\" height=\"36\"/></tileset>"
        "<layer name=\"tall\"><data encoding=\"csv\">1,1,1,1</data></layer></map>");
    HeldMap map(TileMap::create(folder.file("tall.tmx")));
    ASSERT_TRUE(map.map);
    // Only one row of 32-pixel tiles fits the 36-pixel image, with two tiles in it.
    EXPECT_EQ(map->getTilesets()[0].tileCount, 2u);
    map->setPosition(Vec2(0, -20));  // the bottom cell spans −20..−4 on screen, its tile −20..12
    drawOnce(map.map.get());
    // The tiles start at −20, −4, 12 and 28 and are 32 tall, so all four cross the screen's 0 to
    // 48. Culling by cell height alone would drop the lowest and give 3.
    EXPECT_EQ(map->layerNamed("tall")->tilesDrawnLastFrame(), 4);
}

}  // namespace
