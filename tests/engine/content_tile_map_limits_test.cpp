// Tiled maps at the edges of what the reader accepts: budgets over the whole map, and tilesets whose
// numbers are each within their limits but large together. The big inputs are made here, not stored.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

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

constexpr int kLargestSide = 2048;  // a layer of 2048 x 2048 tiles is the largest one
constexpr long kTilesPerMap = 2L * kLargestSide * kLargestSide;
constexpr size_t kDecodedBytesPerMap = size_t(kTilesPerMap) * 4;

std::string base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) group |= uint32_t(uint8_t(bytes[i + 2]));
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return text;
}

std::string zlibCompressed(const std::string& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    std::string compressed(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                        reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9),
              Z_OK);
    compressed.resize(size);
    return compressed;
}

// A zlib stream of one tile (GID 1) that starts with `padding` bytes of empty stored blocks: valid
// deflate that decodes to 4 bytes, however long it is.
std::string paddedOneTileStream(size_t padding) {
    std::string stream = "\x78\x01";
    const std::string emptyBlock("\x00\x00\x00\xff\xff", 5);  // not final, stored, length 0
    for (size_t i = 0; i < padding / emptyBlock.size(); ++i) stream += emptyBlock;
    stream += std::string("\x01\x04\x00\xfb\xff", 5);  // final, stored, length 4
    const std::string tile("\x01\x00\x00\x00", 4);     // GID 1, little-endian
    stream += tile;
    const uLong check = adler32(1, reinterpret_cast<const Bytef*>(tile.data()), uInt(tile.size()));
    for (const int shift : {24, 16, 8, 0}) stream += char(check >> shift & 0xFF);  // big-endian
    return stream;
}

std::string layerXml(int columns, int rows, const std::string& zlibData) {
    return "<layer name=\"l\" width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
           "\"><data encoding=\"base64\" compression=\"zlib\">" + base64(zlibData) + "</data></layer>";
}

std::string mapXml(int columns, int rows, const std::string& tileset, const std::string& layers) {
    return "<map width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
           "\" tilewidth=\"16\" tileheight=\"16\">" + tileset + layers + "</map>";
}

// Reads `xml` as a map file of its own folder, which also holds the test tileset image.
struct MapFile {
    explicit MapFile(const std::string& xml) {
        content_test::writeBytes(folder.file("tiles.png"),
                                 content_test::readBytes(dataPath("maps/tiles.png")));
        content_test::writeBytes(folder.file("map.tmx"), xml);
        map = eng::RefPtr<TileMap>(TileMap::create(folder.file("map.tmx")));
    }
    TempFolder folder;
    eng::RefPtr<TileMap> map;
};

// The limit on one layer's size was the only one: 256 layers of the largest size (5.6 MB of zlib data)
// took gigabytes and were accepted. Now two such layers are the most a map holds, and the layer that
// would pass the budget is refused before its data are decoded.
TEST(TileMapLimits, TilesAreBudgetedOverAllLayers) {
    const std::string fullLayer =
        layerXml(kLargestSide, kLargestSide,
                 zlibCompressed(std::string(size_t(kLargestSide) * kLargestSide * 4, '\0')));
    struct Case {
        int fullLayers;
        std::string more;  // a layer after the full ones
        bool accepted;
    };
    const Case cases[] = {
        {2, "", true},
        {1,
         layerXml(kLargestSide, kLargestSide - 1,
                  zlibCompressed(std::string(size_t(kLargestSide) * (kLargestSide - 1) * 4, '\0'))) +
             layerXml(kLargestSide, 1, zlibCompressed(std::string(size_t(kLargestSide) * 4, '\0'))),
         true},  // exactly the budget in three layers
        {2, layerXml(1, 1, zlibCompressed(std::string(4, '\0'))), false},  // one tile too many
        {3, "", false},
        {256, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fullLayers << " full layers and " << c.more.size() << " bytes");
        std::string layers;
        for (int i = 0; i < c.fullLayers; ++i) layers += fullLayer;
        LogCapture log;
        const MapFile file(mapXml(kLargestSide, kLargestSide, "", layers + c.more));
        if (c.accepted) {
            ASSERT_TRUE(file.map);
            long tiles = 0;
            for (eng::Node* child : file.map->getChildren()) {
                const eng::Size size = static_cast<TileLayer*>(child)->getLayerSize();
                tiles += long(size.width) * long(size.height);
            }
            EXPECT_EQ(tiles, kTilesPerMap);
            continue;
        }
        EXPECT_FALSE(file.map);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("takes the map past 8388608 tiles over all its layers")) << log.lines()[0];
    }
}

// Compressed data may be padded with empty blocks without end, and each layer's padding is only
// bounded by the file; the map as a whole decodes at most its budget of base64 bytes.
TEST(TileMapLimits, DecodedBytesAreBudgetedOverAllLayers) {
    const size_t most = kDecodedBytesPerMap - 64;  // room for the streams' own headers and tiles
    struct Case {
        std::vector<size_t> paddings;
        bool accepted;
    };
    const Case cases[] = {
        {{most / 2, most / 2}, true},
        {{most / 2, most / 2 + 128}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.paddings.size() << " layers, the last padded by " << c.paddings.back());
        std::string layers;
        for (const size_t padding : c.paddings) layers += layerXml(1, 1, paddedOneTileStream(padding));
        LogCapture log;
        const MapFile file(mapXml(1, 1, "", layers));
        if (c.accepted) {
            ASSERT_TRUE(file.map);
            EXPECT_EQ(file.map->getChildrenCount(), c.paddings.size());
            EXPECT_EQ(static_cast<TileLayer*>(file.map->getChildren().back())->tileGIDAt(Vec2(0, 0)), 1u);
            continue;
        }
        EXPECT_FALSE(file.map);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("bytes left in the map's budget")) << log.lines()[0];
    }
}

class LargeTilesets : public ::testing::Test {
protected:
    void SetUp() override { eng::SceneManager::instance().setDesignResolutionSize(64, 48); }

    static int drawOnce(TileMap& map) {
        eng::Renderer renderer(nullptr);
        renderer.beginFrame(eng::Color4B{0, 0, 0, 255});
        map.visit(renderer, eng::AffineTransform::identity(), 255);
        renderer.endFrame();
        return renderer.drawCallsLastFrame();
    }
};

// Each number is within its limit; the last tile's place in the image, 4194303 rows of 8192 pixels
// down, is not within an int (the sanitizer build stopped at the first draw).
TEST_F(LargeTilesets, TheLastTileOfATallTilesetHasItsPlace) {
    const MapFile file(mapXml(1, 1,
                              "<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"4096\" spacing=\"4096\" "
                              "margin=\"3\" columns=\"1\" tilecount=\"4194304\"><image source=\"tiles.png\"/>"
                              "</tileset>",
                              "<layer name=\"tall\"><data encoding=\"csv\">4194304</data></layer>"));
    ASSERT_TRUE(file.map);
    const eng::Tileset& tileset = file.map->getTilesets()[0];
    EXPECT_EQ(tileset.imageRectForGid(4194304).origin.y, 3.f + 4194303.f * 8192.f);
    EXPECT_EQ(tileset.imageRectForGid(4194304).origin.x, 3.f);
    EXPECT_EQ(tileset.imageRectForGid(2).origin.y, 3.f + 8192.f);
    EXPECT_EQ(drawOnce(*file.map), 1);
    EXPECT_EQ(file.map->layerNamed("tall")->tilesDrawnLastFrame(), 1);
}

// A tileset that gives no tile count is counted from its image: a 65536-pixel square of one-pixel tiles
// holds 2^32 of them, which came out as 0 in 32 bits. It holds as many as a tile count may say.
TEST_F(LargeTilesets, ATileCountFromTheImageIsBounded) {
    const MapFile file(
        mapXml(1, 1,
               "<tileset firstgid=\"1\" tilewidth=\"1\" tileheight=\"1\"><image source=\"tiles.png\" "
               "width=\"65536\" height=\"65536\"/></tileset>",
               "<layer><data encoding=\"csv\">4194304</data></layer>"));
    ASSERT_TRUE(file.map);
    EXPECT_EQ(file.map->getTilesets()[0].tileCount, 4194304u);
    EXPECT_EQ(file.map->getTilesets()[0].columns, 65536);
    EXPECT_EQ(static_cast<TileLayer*>(file.map->getChildren()[0])->orphanTileCount(), 0u);
}

// With many tilesets each tile still finds its own, whatever order the file gives them in, and GIDs in
// the gaps between their ranges or beyond the last one belong to none.
TEST_F(LargeTilesets, EachTileFindsItsTilesetAmongMany) {
    std::string tilesets;
    for (int i = 255; i >= 0; --i)  // the file lists them backwards; tileset i holds GIDs 1 + 5i to 4 + 5i
        tilesets += "<tileset firstgid=\"" + std::to_string(1 + 5 * i) +
                    "\" tilewidth=\"16\" tileheight=\"16\" spacing=\"2\" margin=\"1\">"
                    "<image source=\"tiles.png\" width=\"36\" height=\"36\"/></tileset>";
    std::string csv = "0,2000";
    for (const int i : {0, 1, 127, 254, 255})
        csv += "," + std::to_string(1 + 5 * i) + "," + std::to_string(4 + 5 * i) + "," +
               std::to_string(5 + 5 * i);
    const MapFile file("<map width=\"17\" height=\"1\" tilewidth=\"2\" tileheight=\"2\">" + tilesets +
                       "<layer name=\"many\"><data encoding=\"csv\">" + csv + "</data></layer></map>");
    ASSERT_TRUE(file.map);
    ASSERT_EQ(file.map->getTilesets().size(), 256u);
    const TileLayer* layer = file.map->layerNamed("many");
    EXPECT_EQ(layer->orphanTileCount(), 6u) << "2000 and the five GIDs just past a tileset's range";
    drawOnce(*file.map);
    EXPECT_EQ(layer->tilesDrawnLastFrame(), 10);
    EXPECT_EQ(layer->tileGIDAt(Vec2(16, 0)), 1280u) << "kept in the layer all the same";
}

// A tile offset far beyond any screen (finite, so it is read) made the culling margin a number no
// int holds, and no tile was drawn. The margin now stops at the layer's own size: every tile may show
// once the layer is moved that far, so none is culled.
TEST_F(LargeTilesets, AHugeTileOffsetCullsNothing) {
    for (const char* offset : {"x=\"1e30\" y=\"-1e30\"", "x=\"-3e38\" y=\"3e38\"", "x=\"1e300\" y=\"0\""}) {
        SCOPED_TRACE(offset);
        const MapFile file(mapXml(3, 2,
                                  std::string("<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\" "
                                              "spacing=\"2\" margin=\"1\"><tileoffset ") +
                                      offset + "/><image source=\"tiles.png\"/></tileset>",
                                  "<layer name=\"far\"><data encoding=\"csv\">1,2,3,4,1,2</data></layer>"));
        ASSERT_TRUE(file.map);
        EXPECT_EQ(drawOnce(*file.map), 1);
        EXPECT_EQ(file.map->layerNamed("far")->tilesDrawnLastFrame(), 6);
    }
}

}  // namespace
