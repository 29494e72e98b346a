// Reads a TMX file (and the .tsx files it names) into plain descriptions; the map node is built from
// them. Sizes are checked before any allocation, so an absurd map is refused instead of exhausting
// memory. Faults stop the read with a reason; the caller logs it once with the file name.
#pragma once

#include <string>
#include <vector>

#include "engine/TileLayer.h"
#include "engine/TileObjectGroup.h"
#include "engine/Tileset.h"
#include "engine/Value.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace eng {

struct TmxDescription {
    int columns = 0;
    int rows = 0;
    Size tileSize;
    TileLayer::RenderOrder renderOrder = TileLayer::RenderOrder::RightDown;
    std::vector<Tileset> tilesets;  // by increasing first GID
    std::vector<TileLayer::Description> layers;
    struct Layout {
        bool visible = true;
        Vec2 offset;  // points, y up
    };
    std::vector<Layout> layerLayouts;  // one per layer
    std::vector<TileObjectGroup> objectGroups;
    ValueMap properties;
};

class TmxReader {
public:
    static constexpr long kMaxTilesPerLayer = 1L << 22;  // a 2048 × 2048 map
    // Over all the layers of a map, so that many layers cannot add up to gigabytes: two layers of the
    // largest size, and what their tiles take as uncompressed base64.
    static constexpr long kMaxTilesPerMap = 2 * kMaxTilesPerLayer;
    static constexpr size_t kMaxDecodedBytesPerMap = size_t(kMaxTilesPerMap) * 4;
    static constexpr int kMaxTileSide = 4096;
    static constexpr int kMaxTilesets = 256;
    static constexpr int kMaxLayers = 256;

    // `path` is a full path (it names the folder of relative tileset and image files).
    bool read(const std::string& xml, const std::string& path, TmxDescription& out);
    const std::string& fault() const { return m_fault; }
    // Lines worth logging that did not stop the read (ignored layers).
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // Fills in columns and tile counts that the files left out, from the image sizes known so far, and
    // keeps each tileset's GID range below the next tileset's first GID.
    static void completeTilesetGeometry(std::vector<Tileset>& tilesets);

private:
    // What the groups around a layer give it: their offsets added up (points, y up), their opacities
    // multiplied, and hidden when any of them is.
    struct GroupLayout {
        Vec2 offset;
        float opacity = 1.f;
        bool visible = true;
    };

    bool fail(std::string fault);
    void warn(const std::string& warning);
    // Warns of what the node carries that the game does not apply: a parallax factor, a tint colour.
    void warnOfUnreadLayerLook(const pugi::xml_node& node);
    bool readGroupLayout(const pugi::xml_node& node, const GroupLayout& outer, GroupLayout& out);
    bool readMapAttributes(const pugi::xml_node& map, TmxDescription& out);
    // The render order that a map's "renderorder" names; false for a name Tiled does not write.
    static bool readRenderOrder(const std::string& text, TileLayer::RenderOrder& out);
    bool readChildren(const pugi::xml_node& parent, TmxDescription& out, int depth, const GroupLayout& group);
    bool readTileset(const pugi::xml_node& node, const std::string& folder, Tileset& out);
    bool readTilesetBody(const pugi::xml_node& node, const std::string& folder, Tileset& out);
    bool readLayer(const pugi::xml_node& node, TmxDescription& out, const GroupLayout& group);
    bool readLayerData(const pugi::xml_node& data, size_t tileCount, std::vector<uint32_t>& gids);
    bool readObjectGroup(const pugi::xml_node& node, TmxDescription& out, const GroupLayout& group);
    // `offset`: the object group's own and its groups' offsets (points, y up).
    bool readObject(const pugi::xml_node& node, float mapHeightInPoints, Vec2 offset, ValueMap& object);
    // An object that names a template (.tx): the template's object with the instance's attributes and
    // properties over it, in `merged`.
    bool mergeTemplate(const pugi::xml_node& node, pugi::xml_document& merged);
    void warnOfUnreadObjectParts(const pugi::xml_node& node, const std::string& what);
    bool readProperties(const pugi::xml_node& node, ValueMap& properties);

    std::string m_folder;       // of the map file
    long m_tilesRead = 0;       // over the layers read so far
    size_t m_bytesDecoded = 0;  // from base64, over the layers read so far
    std::string m_fault;
    std::vector<std::string> m_warnings;
};

}  // namespace eng
