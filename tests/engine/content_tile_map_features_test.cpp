// What Tiled writes beyond the plain subset: group layers, object group offsets, object templates, and
// the parts the game does not apply, each named in one warning. The expected values are worked out by
// hand from the files below (TMX: y down from the top edge; the game: y up from the lower edge).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/TileMap.h"
#include "engine/TileObjectGroup.h"
#include "engine/content_support.h"

using content_test::dataPath;
using content_test::LogCapture;
using content_test::TempFolder;
using content_test::writeBytes;

namespace {

// A 4 x 3 map of 16-point tiles (48 points high) with the test tileset, and `body` inside it.
std::string map(const std::string& body) {
    // The tileset holds GIDs 1 to 4, two columns by two rows of 16 pixels in the 32 x 32 image, so
    // a 1 in a layer's data is its first tile. The body comes after the tileset that its GIDs
    // refer to.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="4" height="3" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="tiles.png" width="32" height="32"/>
 </tileset>
)" + body + "\n</map>\n";
}

// GoogleTest builds a new fixture for each test, so each has a folder of its own. Members are
// destroyed in reverse order: the map's reference goes before the folder and its files.
class TileMapFeatures : public testing::Test {
protected:
    // Writes the map (and the tileset image beside it) and reads it.
    eng::TileMap* read(const std::string& text) {
        // The map names its image by a relative path, so the image must lie beside it. Overwriting
        // lets a test call read() more than once.
        std::filesystem::copy_file(dataPath("maps/tiles.png"), m_folder.file("tiles.png"),
                                   std::filesystem::copy_options::overwrite_existing);
        writeBytes(m_folder.file("map.tmx"), text);
        // The member keeps a reference, so the plain pointer returned stays valid until the next
        // read() or the end of the test. A refused map leaves it null.
        m_map = eng::RefPtr<eng::TileMap>(eng::TileMap::create(m_folder.file("map.tmx")));
        return m_map.get();
    }
    std::string text(const eng::ValueMap& object, const char* key) const {
        // A missing key gives a marker text, so the comparison fails and shows what was absent.
        // Numbers are compared as text too, so 35 must read as "35".
        const auto found = object.find(key);
        return found == object.end() ? "(none)" : found->second.asString();
    }

    TempFolder m_folder;
    eng::RefPtr<eng::TileMap> m_map;
};

// The layer lies two groups deep and the buoys one, while the Lines group stands outside both.
// This shows that offsets add up along the nesting and do not leak to a neighbour.
TEST_F(TileMapFeatures, GroupsPassTheirOffsetOpacityAndVisibilityToTheirLayersAndObjects) {
    LogCapture log;
    eng::TileMap* tiles = read(map(R"(
 <group name="outer" offsetx="10" offsety="4" opacity="0.5">
  <group name="inner" offsetx="2" offsety="-6" visible="0">
   <layer name="ground" width="4" height="3" offsetx="1" offsety="1" opacity="0.5">
    <data encoding="csv">1,1,1,1,1,1,1,1,1,1,1,1</data>
   </layer>
  </group>
  <objectgroup name="Buoy path" offsetx="5" offsety="8">
   <object id="1" name="0" type="buoy" x="20" y="10" width="8" height="6"/>
  </objectgroup>
 </group>
 <objectgroup name="Lines" offsetx="-3" offsety="2">
  <object id="2" name="start" x="0" y="40" width="32" height="4"/>
 </objectgroup>)"));
    ASSERT_NE(tiles, nullptr);
    const eng::TileLayer* ground = tiles->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    // Offsets add up: x 10 + 2 + 1, y down 4 − 6 + 1 = −1, so 1 point up.
    EXPECT_EQ(ground->getPosition(), eng::Vec2(13, 1));
    // 0.5 from the outer group times 0.5 of the layer's own; the inner group gives no opacity and
    // changes nothing.
    EXPECT_FLOAT_EQ(ground->getLayerOpacity(), 0.25f);
    EXPECT_FALSE(ground->isVisible()) << "a hidden group hides its layers";

    // x: 20 + 10 + 5; y: 48 − 10 − 6 = 32, then 4 + 8 points down.
    const eng::ValueMap& buoy = tiles->objectGroupNamed("Buoy path")->getObjects().at(0);
    EXPECT_EQ(text(buoy, "x"), "35");
    EXPECT_EQ(text(buoy, "y"), "20");
    // x: 0 − 3; y: 48 − 40 − 4 = 4, then 2 down.
    const eng::ValueMap& start = tiles->objectGroupNamed("Lines")->getObjects().at(0);
    EXPECT_EQ(text(start, "x"), "-3");
    EXPECT_EQ(text(start, "y"), "2");
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(TileMapFeatures, AnObjectMadeFromATemplateHasTheTemplatesPartsUnderItsOwn) {
    // The template must be on disk before the map is read, as the map's objects name it by a path
    // relative to their folder. It gives no id or position; those come from each object.
    writeBytes(m_folder.file("buoy.tx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <object name="3" type="buoy" width="8" height="6">
  <properties>
   <property name="passingSide" value="left"/>
   <property name="rounding" value="port"/>
  </properties>
 </object>
</template>
)");
    // Object 7 replaces one property and must keep the template's other one. Object 8 replaces the
    // name and width, and must keep the height and both properties.
    eng::TileMap* tiles = read(map(R"(
 <objectgroup name="Buoy path">
  <object id="7" template="buoy.tx" x="20" y="10">
   <properties><property name="passingSide" value="top"/></properties>
  </object>
  <object id="8" template="buoy.tx" name="4" x="30" y="12" width="10"/>
 </objectgroup>)"));
    ASSERT_NE(tiles, nullptr);
    const auto& objects = tiles->objectGroupNamed("Buoy path")->getObjects();
    ASSERT_EQ(objects.size(), 2u);
    // One row for each key, with the value expected in either object: width is 8 from the template
    // in the first and 10 of its own in the second.
    struct Expected {
        const char* key;
        const char* first;
        const char* second;
    };
    // y: 48 − 10 − 6 = 32 and 48 − 12 − 6 = 30, with the template's height.
    for (const Expected& e :
         {Expected{"id", "7", "8"}, Expected{"name", "3", "4"}, Expected{"type", "buoy", "buoy"},
          Expected{"x", "20", "30"}, Expected{"y", "32", "30"}, Expected{"width", "8", "10"},
          Expected{"height", "6", "6"}, Expected{"passingSide", "top", "left"},
          Expected{"rounding", "port", "port"}}) {
        EXPECT_EQ(text(objects[0], e.key), e.first) << e.key;
        EXPECT_EQ(text(objects[1], e.key), e.second) << e.key;
    }
}

TEST_F(TileMapFeatures, AMissingTemplateRefusesTheMapNamingIt) {
    // The capture has to exist before read(), because the reason for a refusal is logged while the
    // map is being read.
    LogCapture log;
    EXPECT_EQ(
        read(map(
            R"(<objectgroup name="Buoy path"><object id="1" template="gone.tx" x="1" y="1"/></objectgroup>)")),
        nullptr);
    // This check can fail with an empty log, so the message tests for that before it takes the
    // first line.
    EXPECT_TRUE(log.contains("gone.tx cannot be read")) << (log.lines().empty() ? "" : log.lines()[0]);
}

TEST_F(TileMapFeatures, ATransparentColourThatIsNoColourRefusesTheMap) {
    LogCapture log;
    std::string text = map("");
    // Replaces the six characters of "<image", leaving the source attribute in place behind the
    // new one: <image trans="magenta" source="tiles.png" and so on.
    text.replace(text.find("<image source"), 6, "<image trans=\"magenta\"");
    EXPECT_EQ(read(text), nullptr);
    EXPECT_TRUE(log.contains("tileset \"tiles\" has a transparent colour \"magenta\" that is no colour"));
}

TEST_F(TileMapFeatures, ARenderOrderTiledDoesNotWriteRefusesTheMap) {
    LogCapture log;
    std::string text = map("");
    // The five characters replaced include the space after "<map", so the new text ends in a space
    // as well and the version attribute still follows it properly.
    text.replace(text.find("<map "), 5, "<map renderorder=\"diagonal\" ");
    EXPECT_EQ(read(text), nullptr);
    EXPECT_TRUE(log.contains(
        "map.tmx: renderorder \"diagonal\" is not one of right-down, right-up, left-down and left-up"))
        << (log.lines().empty() ? "" : log.lines()[0]);
}

TEST_F(TileMapFeatures, AJsonMapIsRefusedAsNoTmxMap) {
    LogCapture log;
    // The text is still saved as map.tmx, so the refusal has to come from the content and not from
    // the file's extension.
    EXPECT_EQ(read("{ \"type\": \"map\", \"width\": 4 }"), nullptr);
    // An assertion and not an expectation, as the next line reads element 0.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("map.tmx: only TMX maps are read"), std::string::npos) << log.lines()[0];
}

// What the game does not apply is said, one line each, naming the map and the thing.
TEST_F(TileMapFeatures, EveryPartTheGameDoesNotApplyIsNamedInOneLine) {
    LogCapture log;
    // Five elements give six warnings, since the layer has both a tint and a parallax factor. The
    // last object's gid, 2147483649, is 2^31 + 1: tile 1 with TMX's horizontal flip flag set in
    // the top bit.
    const std::string body = R"(
 <layer name="tinted" width="4" height="3" tintcolor="#ff0000" parallaxx="0.5">
  <data encoding="csv">1,1,1,1,1,1,1,1,1,1,1,1</data>
 </layer>
 <objectgroup name="Lines">
  <object id="3" name="turned" x="0" y="40" width="32" height="4" rotation="30"/>
  <object id="4" name="path" x="1" y="1"><polyline points="0,0 5,5"/></object>
  <object id="5" name="shape" x="1" y="1"><polygon points="0,0 5,5 5,0"/></object>
  <object id="6" name="flipped" gid="2147483649" x="1" y="20" width="16" height="16"/>
 </objectgroup>)";
    // Unlike the refusals above, these parts cost only a warning: the map itself must still load.
    ASSERT_NE(read(map(body)), nullptr);
    for (const char* line :
         {"map.tmx: <layer name=\"tinted\">: its tint colour is not applied",
          "map.tmx: <layer name=\"tinted\">: its parallax factor is not applied",
          "map.tmx: object 3 <object name=\"turned\">: it is rotated by 30 degrees",
          "map.tmx: object 4 <object name=\"path\">: its polyline points are not read",
          "map.tmx: object 5 <object name=\"shape\">: its polygon points are not read",
          "map.tmx: object 6 <object name=\"flipped\">: the flip flags of its tile are not applied"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    // With the six different lines found above, a total of six means that none is said twice and
    // nothing else is reported.
    EXPECT_EQ(log.lines().size(), 6u);
}

}  // namespace
