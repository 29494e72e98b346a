// Reading the course maps: rectangles and centres of map objects in the coordinates of the layer that
// holds the map, the objects of a group, and two debugging aids.
// The origin used below is the map's lower-left corner in its parent layer (position − anchor × size).
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Value.h"

namespace eng {
class TileMap;
}

class TMXMapExtension {
public:
    TMXMapExtension() = delete;

    // The object's "x", "y" (lower-left corner, y up), "width", "height", moved by the map's origin.
    static eng::Rect rectFromObjectProperties(const eng::TileMap* map, const eng::ValueMap& object);
    static eng::Vec2 centerFromObjectProperties(const eng::TileMap* map, const eng::ValueMap& object);
    // The object's property `key` as text; empty when the object has no such property.
    static std::string textFromObjectProperties(const eng::ValueMap& object, const std::string& key);
    // Column and row (rows from the top) of the tile under `location`, or (−1, −1) off the map.
    static eng::Vec2 tilePosFromLocation(const eng::TileMap* map, eng::Vec2 location);
    static void logTouchedTile(const eng::TileMap* map, eng::Vec2 location, const std::string& layerName);
    static void logObjectProperties(const eng::ValueMap& object);
    // The objects of the named object group, in file order (owned by the map); empty, with a log line,
    // when the map has no such group.
    static const std::vector<eng::ValueMap>& objectsOfGroup(const eng::TileMap* map,
                                                            const std::string& groupName);

private:
    static eng::Vec2 origin(const eng::TileMap* map);
};
