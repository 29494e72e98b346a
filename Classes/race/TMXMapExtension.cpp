/*
 * Turns what a course map holds, objects and tiles, into points and rectangles in the coordinates
 * of the map's parent, and back from a point to a tile. The conversions share origin, so they
 * follow the map wherever it is placed. Absent data gives a neutral value instead of a failure: 0,
 * an empty text, an empty list or the tile (-1, -1).
 */
#include "race/TMXMapExtension.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/TileMap.h"

namespace {
// A missing key counts as 0: an object without width and height becomes a point at its x and y.
float floatValue(const eng::ValueMap& object, const char* key) {
    const auto value = object.find(key);
    return value == object.end() ? 0.f : value->second.asFloat(0.f);
}
}  // namespace

// The map's lower-left corner: its position is where the anchor lies, so the anchor's share of the
// size is taken off. A map 1000 wide at x 0 with anchor x 0.5 begins at -500. Scale and rotation
// are not counted.
eng::Vec2 TMXMapExtension::origin(const eng::TileMap* map) {
    const eng::Vec2 anchor = map->getAnchorPoint();
    const eng::Size size = map->getContentSize();
    return map->getPosition() - eng::Vec2(anchor.x * size.width, anchor.y * size.height);
}

eng::Rect TMXMapExtension::rectFromObjectProperties(const eng::TileMap* map, const eng::ValueMap& object) {
    const eng::Vec2 corner = origin(map);
    // y is added as it stands, so it must already count upwards from the map's lower edge.
    return eng::Rect(floatValue(object, "x") + corner.x, floatValue(object, "y") + corner.y,
                     floatValue(object, "width"), floatValue(object, "height"));
}

eng::Vec2 TMXMapExtension::centerFromObjectProperties(const eng::TileMap* map, const eng::ValueMap& object) {
    const eng::Rect rect = rectFromObjectProperties(map, object);
    return eng::Vec2(rect.midX(), rect.midY());
}

std::string TMXMapExtension::textFromObjectProperties(const eng::ValueMap& object, const std::string& key) {
    const auto value = object.find(key);
    return value == object.end() ? std::string() : value->second.asString();
}

eng::Vec2 TMXMapExtension::tilePosFromLocation(const eng::TileMap* map, eng::Vec2 location) {
    const eng::Vec2 p = location - origin(map);
    const eng::Size tile = map->getTileSize();
    const eng::Size tiles = map->getMapSize();
    const float column = p.x / tile.width;
    // Rows count from the top, y from the bottom. With 10 rows of 80, a point 790 up gives 10 / 80
    // = 0.125, row 0.
    const float row = (tiles.height * tile.height - p.y) / tile.height;
    // The top edge belongs to row 0, while the lower edge gives row 10 of 10 and is off the map.
    const bool onMap = column >= 0.f && column < tiles.width && row >= 0.f && row < tiles.height;
    if (!onMap) {
        return eng::Vec2(-1.f, -1.f);
    }
    return eng::Vec2(std::floor(column), std::floor(row));
}

void TMXMapExtension::logTouchedTile(const eng::TileMap* map, eng::Vec2 location,
                                     const std::string& layerName) {
    const eng::Vec2 tile = tilePosFromLocation(map, location);
    const eng::TileLayer* layer = map->layerNamed(layerName);
    // Off the map both parts are -1, so testing x is enough; it must come before tileGIDAt is
    // asked.
    if (tile.x < 0.f || !layer) {
        return;
    }
    const uint32_t gid = layer->tileGIDAt(tile);
    // In a TMX map, GID 0 marks a cell with no tile.
    if (gid == 0) {
        return;
    }
    eng::logDebug(eng::LogCategory::Game, "touch location: x=%f y=%f", static_cast<double>(location.x),
                  static_cast<double>(location.y));
    eng::logDebug(eng::LogCategory::Game, "tile position: x=%f y=%f", static_cast<double>(tile.x),
                  static_cast<double>(tile.y));
    eng::logDebug(eng::LogCategory::Game, "tile GID: %d", static_cast<int>(gid));
}

void TMXMapExtension::logObjectProperties(const eng::ValueMap& object) {
    for (const auto& [key, value] : object) {
        eng::logDebug(eng::LogCategory::Game, "key: %s, value: %s", key.c_str(), value.asString().c_str());
    }
}

const std::vector<eng::ValueMap>& TMXMapExtension::objectsOfGroup(const eng::TileMap* map,
                                                                  const std::string& groupName) {
    // Static because a reference to it is returned: a local list would be gone by the time the
    // caller reads it.
    static const std::vector<eng::ValueMap> kNoObjects;
    const eng::TileObjectGroup* group = map->objectGroupNamed(groupName);
    if (!group) {
        eng::logError(eng::LogCategory::Content, "Course map has no object group \"%s\"", groupName.c_str());
        return kNoObjects;
    }
    return group->getObjects();
}
