// A tiled map read from a TMX file (orthogonal maps; tilesets embedded or in .tsx files; tile layers in
// CSV, XML or base64 with optional zlib or gzip; object groups; map properties). The map is a node
// whose children are its tile layers in file order; anchor (0, 0) and content size = map size × tile
// size. The formats accepted are described in docs/content-formats.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/TileLayer.h"
#include "engine/TileObjectGroup.h"
#include "engine/Tileset.h"
#include "engine/Value.h"

namespace eng {

class TileMap : public Node {
public:
    // Reads `file` (resolved through FileUtils). Null, with one log line naming the file and the fault,
    // when the map cannot be used.
    static TileMap* create(const std::string& file);
    ~TileMap() override;

    // Columns and rows of the map.
    Size getMapSize() const { return m_mapSize; }
    // One tile, in points.
    Size getTileSize() const { return m_tileSize; }
    // Null (and no log line) when no group has that name. Owned by the map.
    TileObjectGroup* objectGroupNamed(const std::string& name) const;
    const std::vector<std::unique_ptr<TileObjectGroup>>& getObjectGroups() const { return m_objectGroups; }
    // Null when no tile layer has that name. A child of the map.
    TileLayer* layerNamed(const std::string& name) const;
    const ValueMap& getProperties() const { return m_properties; }
    const std::vector<Tileset>& getTilesets() const { return m_tilesets; }

private:
    TileMap();
    bool initWithFile(const std::string& file);

    Size m_mapSize;
    Size m_tileSize;
    std::vector<Tileset> m_tilesets;
    std::vector<std::unique_ptr<TileObjectGroup>> m_objectGroups;
    ValueMap m_properties;
};

}  // namespace eng
