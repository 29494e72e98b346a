// A tile layer of a tiled map: a node that draws its tiles, batched into one draw call per tileset
// and limited to the tiles that can be seen on screen. Tiles that reach past their cell (taller or
// wider than the map's tiles, or offset) may overlap, so those are drawn in the map's render order
// instead, one draw call per run of tiles from the same picture. Its content size is the layer's size in
// tiles times the map's tile size; its origin is the map's lower-left corner. Tile coordinates count columns
// from the left and rows from the TOP, as TMX stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Tileset.h"
#include "engine/Value.h"

namespace eng {

class TileLayer : public Node {
public:
    // TMX flip flags in the top bits of a stored GID.
    static constexpr uint32_t kFlippedHorizontally = 0x80000000u;
    static constexpr uint32_t kFlippedVertically = 0x40000000u;
    static constexpr uint32_t kFlippedDiagonally = 0x20000000u;
    static constexpr uint32_t kRotatedHexagonal = 0x10000000u;
    static constexpr uint32_t kFlagMask =
        kFlippedHorizontally | kFlippedVertically | kFlippedDiagonally | kRotatedHexagonal;

    // The order in which the tiles are drawn, row by row: "right-down" (Tiled's default) starts at the
    // top-left corner, "left-up" at the bottom-right, and so on.
    enum class RenderOrder { RightDown, RightUp, LeftDown, LeftUp };

    struct Description {
        std::string name;
        int columns = 0;
        int rows = 0;
        Size mapTileSize;
        std::vector<uint32_t> gids;  // rows from the top, flags included
        float opacity = 1.f;
        RenderOrder renderOrder = RenderOrder::RightDown;
        ValueMap properties;
    };

    // `tilesets` are the map's, ordered by first GID; the layer keeps its own copy of their handles.
    static TileLayer* create(Description description, const std::vector<Tileset>& tilesets);

    const std::string& getLayerName() const { return m_name; }
    // Columns and rows.
    Size getLayerSize() const { return Size(float(m_columns), float(m_rows)); }
    // GID without flip flags at (column from the left, row from the top); 0 for an empty tile or a
    // coordinate off the layer.
    uint32_t tileGIDAt(const Vec2& tileCoordinate) const;
    // The flip flags of that tile (kFlipped… bits), 0 off the layer.
    uint32_t tileFlagsAt(const Vec2& tileCoordinate) const;
    const ValueMap& getProperties() const { return m_properties; }
    // The layer's own opacity times its groups', 0 to 1 (multiplied into the node's when drawn).
    float getLayerOpacity() const { return m_layerOpacity; }
    // Tiles whose GID no tileset covers: kept in the layer, never drawn.
    size_t orphanTileCount() const { return m_orphanTiles; }
    // Tiles sent to the renderer by the last draw (after culling), for tests and benchmarks.
    int tilesDrawnLastFrame() const { return m_tilesDrawn; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

private:
    TileLayer() = default;
    bool initWithDescription(Description description, const std::vector<Tileset>& tilesets);
    // The GID with its flags at a tile coordinate; 0 off the layer.
    uint32_t storedGidAt(const Vec2& tileCoordinate) const;
    // Index of the tileset holding `gid`, or -1.
    int tilesetIndexFor(uint32_t gid) const;
    // The visible tiles, as [first, last) columns and rows (rows from the top).
    struct TileRange {
        int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    };
    // The tiles that may show on screen; false when none can.
    bool visibleRange(const AffineTransform& worldTransform, TileRange& range) const;
    void appendTile(int column, int row, uint32_t storedGid, const Tileset& tileset,
                    const AffineTransform& worldTransform, Color4B color);
    // Calls `visit(column, row)` for each tile of `range` in the layer's render order.
    template <typename Visit>
    void visitInRenderOrder(const TileRange& range, Visit visit) const;
    // Tiles that stay in their cells: one batch per tileset, since their order cannot show.
    void drawByTileset(Renderer& renderer, const TileRange& range, const AffineTransform& worldTransform,
                       Color4B color);
    // Tiles that may overlap: in render order, a batch ending wherever the picture changes.
    void drawInRenderOrder(Renderer& renderer, const TileRange& range, const AffineTransform& worldTransform,
                           Color4B color);
    // Draws and empties the batches built from `tileset`.
    void flushBatches(Renderer& renderer, const Tileset& tileset);
    // Cells to add round the visible range for tiles larger than a map cell or drawn with an offset.
    void computeCullingMargins();

    std::string m_name;
    int m_columns = 0;
    int m_rows = 0;
    Size m_mapTileSize;
    std::vector<uint32_t> m_gids;
    std::vector<int16_t> m_tilesetOfTile;  // per tile: index into m_tilesets, -1 when none
    std::vector<Tileset> m_tilesets;
    float m_layerOpacity = 1.f;
    ValueMap m_properties;
    size_t m_orphanTiles = 0;
    int m_tilesDrawn = 0;
    int m_marginColumns = 0;
    int m_marginRows = 0;
    RenderOrder m_renderOrder = RenderOrder::RightDown;
    // Per-frame scratch, kept to avoid reallocating every frame.
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    // The batch of the tiles flipped diagonally, drawn from the tileset's image with x and y swapped.
    std::vector<Vertex> m_transposedVertices;
    std::vector<int> m_transposedIndices;
};

}  // namespace eng
