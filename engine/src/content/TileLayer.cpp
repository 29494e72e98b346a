// Tile layers: tiles are culled against the screen and drawn as one batch of quads per tileset, or in
// the map's render order when they may overlap.
#include "engine/TileLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneManager.h"

namespace eng {

TileLayer* TileLayer::create(Description description, const std::vector<Tileset>& tilesets) {
    auto* layer = new TileLayer();
    if (!layer->initWithDescription(std::move(description), tilesets)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TileLayer::initWithDescription(Description description, const std::vector<Tileset>& tilesets) {
    const size_t tileCount = size_t(description.columns) * size_t(description.rows);
    if (description.gids.size() != tileCount || tilesets.size() > 32767) return false;
    m_name = std::move(description.name);
    m_columns = description.columns;
    m_rows = description.rows;
    m_mapTileSize = description.mapTileSize;
    m_gids = std::move(description.gids);
    m_layerOpacity = description.opacity;
    m_renderOrder = description.renderOrder;
    m_properties = std::move(description.properties);
    m_tilesets = tilesets;
    m_tilesetOfTile.resize(m_gids.size());
    for (size_t i = 0; i < m_gids.size(); ++i) {
        const uint32_t gid = m_gids[i] & ~kFlagMask;
        m_tilesetOfTile[i] = int16_t(tilesetIndexFor(gid));
        if (gid != 0 && m_tilesetOfTile[i] < 0) ++m_orphanTiles;
    }
    computeCullingMargins();
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Size(float(m_columns) * m_mapTileSize.width, float(m_rows) * m_mapTileSize.height));
    return true;
}

void TileLayer::computeCullingMargins() {
    float extraWidth = 0, extraHeight = 0;
    for (const Tileset& tileset : m_tilesets) {
        extraWidth = std::max(extraWidth,
                              tileset.tileSize.width - m_mapTileSize.width + std::fabs(tileset.drawOffset.x));
        extraHeight = std::max(
            extraHeight, tileset.tileSize.height - m_mapTileSize.height + std::fabs(tileset.drawOffset.y));
    }
    // A margin wider than the layer adds nothing, and a huge tile offset would not fit an int.
    m_marginColumns =
        int(std::min(std::ceil(std::max(0.f, extraWidth) / m_mapTileSize.width), float(m_columns)));
    m_marginRows = int(std::min(std::ceil(std::max(0.f, extraHeight) / m_mapTileSize.height), float(m_rows)));
}

int TileLayer::tilesetIndexFor(uint32_t gid) const {
    if (gid == 0) return -1;
    // The tilesets are ordered by first GID and their ranges do not overlap, so the one that can hold
    // `gid` is the last that starts at or before it: 8 steps for 256 tilesets instead of 256, for each
    // of millions of tiles.
    const auto after =
        std::upper_bound(m_tilesets.begin(), m_tilesets.end(), gid,
                         [](uint32_t value, const Tileset& tileset) { return value < tileset.firstGid; });
    if (after == m_tilesets.begin()) return -1;
    const auto candidate = after - 1;
    return candidate->containsGid(gid) ? int(candidate - m_tilesets.begin()) : -1;
}

uint32_t TileLayer::storedGidAt(const Vec2& tileCoordinate) const {
    // Written so that NaN coordinates fail too.
    if (!(tileCoordinate.x >= 0 && tileCoordinate.y >= 0 && tileCoordinate.x < float(m_columns) &&
          tileCoordinate.y < float(m_rows)))
        return 0;
    return m_gids[size_t(tileCoordinate.y) * size_t(m_columns) + size_t(tileCoordinate.x)];
}

uint32_t TileLayer::tileGIDAt(const Vec2& tileCoordinate) const {
    return storedGidAt(tileCoordinate) & ~kFlagMask;
}

uint32_t TileLayer::tileFlagsAt(const Vec2& tileCoordinate) const {
    return storedGidAt(tileCoordinate) & kFlagMask;
}

bool TileLayer::visibleRange(const AffineTransform& worldTransform, TileRange& range) const {
    const float determinant = worldTransform.a * worldTransform.d - worldTransform.b * worldTransform.c;
    if (!(std::fabs(determinant) > 1e-12f)) return false;  // squashed flat: nothing can show
    const AffineTransform toNode = worldTransform.inverted();
    const Size screen = SceneManager::instance().getWinSize();
    const Rect visible = applyTransform(Rect(0, 0, screen.width, screen.height), toNode);
    if (!std::isfinite(visible.minX()) || !std::isfinite(visible.maxX()) || !std::isfinite(visible.minY()) ||
        !std::isfinite(visible.maxY()))
        return false;
    // Columns from the left; cell rows counted from the bottom first, then turned into TMX rows.
    const double left = std::floor(visible.minX() / m_mapTileSize.width) - m_marginColumns;
    const double right = std::floor(visible.maxX() / m_mapTileSize.width) + 1 + m_marginColumns;
    const double bottom = std::floor(visible.minY() / m_mapTileSize.height) - m_marginRows;
    const double top = std::floor(visible.maxY() / m_mapTileSize.height) + 1 + m_marginRows;
    range.firstColumn = int(std::clamp(left, 0.0, double(m_columns)));
    range.lastColumn = int(std::clamp(right, 0.0, double(m_columns)));
    const int firstCellRow = int(std::clamp(bottom, 0.0, double(m_rows)));
    const int lastCellRow = int(std::clamp(top, 0.0, double(m_rows)));
    range.firstRow = m_rows - lastCellRow;
    range.lastRow = m_rows - firstCellRow;
    return range.firstColumn < range.lastColumn && range.firstRow < range.lastRow;
}

void TileLayer::appendTile(int column, int row, uint32_t storedGid, const Tileset& tileset,
                           const AffineTransform& worldTransform, Color4B color) {
    const uint32_t gid = storedGid & ~kFlagMask;
    const Rect image = tileset.imageRectForGid(gid);
    const float x0 = float(column) * m_mapTileSize.width + tileset.drawOffset.x;
    const float y0 = float(m_rows - 1 - row) * m_mapTileSize.height + tileset.drawOffset.y;
    const float x1 = x0 + tileset.tileSize.width;
    const float y1 = y0 + tileset.tileSize.height;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};  // bl, br, tl, tr
    // Where each corner samples the tile, as (0|1 left→right, 0|1 top→bottom) in the image. TMX applies
    // the diagonal flip (an x/y swap) first, then the horizontal and the vertical flips.
    const Vec2 imageCorners[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // A diagonal flip drawn from the image with x and y swapped is a plain or mirrored rectangle: the
    // tile's place there has its x and y swapped too.
    const bool fromTransposed = (storedGid & kFlippedDiagonally) && tileset.transposedTexture;
    const Texture& texture = fromTransposed ? *tileset.transposedTexture : *tileset.texture;
    const Rect place =
        fromTransposed ? Rect(image.origin.y, image.origin.x, image.size.height, image.size.width) : image;
    const float textureWidth = float(std::max(1, texture.pixelWidth()));
    const float textureHeight = float(std::max(1, texture.pixelHeight()));
    std::vector<Vertex>& vertices = fromTransposed ? m_transposedVertices : m_vertices;
    std::vector<int>& indices = fromTransposed ? m_transposedIndices : m_indices;
    const int base = int(vertices.size());
    auto textureAt = [&](Vec2 sample) {
        if (storedGid & kFlippedVertically) sample.y = 1 - sample.y;
        if (storedGid & kFlippedHorizontally) sample.x = 1 - sample.x;
        if ((storedGid & kFlippedDiagonally) && !fromTransposed) std::swap(sample.x, sample.y);
        return Vec2((place.origin.x + sample.x * place.size.width) / textureWidth,
                    (place.origin.y + sample.y * place.size.height) / textureHeight);
    };
    for (int i = 0; i < 4; ++i)
        vertices.push_back(Vertex{worldTransform.apply(corners[i]), color, textureAt(imageCorners[i])});
    if (!(storedGid & kFlippedDiagonally) || fromTransposed) {
        for (const int offset : {0, 1, 2, 2, 1, 3}) indices.push_back(base + offset);
        return;
    }
    // Without the swapped image: some renderers draw two triangles that make a rectangle as one
    // rectangle copy, which can mirror but not swap axes; a fan round the centre keeps a diagonal flip
    // a true quarter turn (sampled less exactly by a software renderer).
    const Vec2 middle((x0 + x1) / 2, (y0 + y1) / 2);
    vertices.push_back(Vertex{worldTransform.apply(middle), color, textureAt(Vec2(0.5f, 0.5f))});
    for (const int offset : {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0}) indices.push_back(base + offset);
}

template <typename Visit>
void TileLayer::visitInRenderOrder(const TileRange& range, Visit visit) const {
    const bool leftwards = m_renderOrder == RenderOrder::LeftDown || m_renderOrder == RenderOrder::LeftUp;
    const bool upwards = m_renderOrder == RenderOrder::RightUp || m_renderOrder == RenderOrder::LeftUp;
    const int rows = range.lastRow - range.firstRow;
    const int columns = range.lastColumn - range.firstColumn;
    for (int r = 0; r < rows; ++r) {
        const int row = upwards ? range.lastRow - 1 - r : range.firstRow + r;
        for (int c = 0; c < columns; ++c)
            visit(leftwards ? range.lastColumn - 1 - c : range.firstColumn + c, row);
    }
}

void TileLayer::flushBatches(Renderer& renderer, const Tileset& tileset) {
    if (!m_vertices.empty())
        renderer.drawTriangles(tileset.texture.get(), m_vertices.data(), int(m_vertices.size()),
                               m_indices.data(), int(m_indices.size()));
    if (!m_transposedVertices.empty())
        renderer.drawTriangles(tileset.transposedTexture.get(), m_transposedVertices.data(),
                               int(m_transposedVertices.size()), m_transposedIndices.data(),
                               int(m_transposedIndices.size()));
    m_vertices.clear();
    m_indices.clear();
    m_transposedVertices.clear();
    m_transposedIndices.clear();
}

void TileLayer::drawByTileset(Renderer& renderer, const TileRange& range,
                              const AffineTransform& worldTransform, Color4B color) {
    for (size_t tilesetIndex = 0; tilesetIndex < m_tilesets.size(); ++tilesetIndex) {
        const Tileset& tileset = m_tilesets[tilesetIndex];
        if (!tileset.texture) continue;  // its image failed to load; the cache logged it
        visitInRenderOrder(range, [&](int column, int row) {
            const size_t tile = size_t(row) * size_t(m_columns) + size_t(column);
            if (m_tilesetOfTile[tile] != int16_t(tilesetIndex)) return;
            appendTile(column, row, m_gids[tile], tileset, worldTransform, color);
            ++m_tilesDrawn;
        });
        flushBatches(renderer, tileset);
    }
}

void TileLayer::drawInRenderOrder(Renderer& renderer, const TileRange& range,
                                  const AffineTransform& worldTransform, Color4B color) {
    // The picture a batch draws from: its tileset, and whether it is the one with x and y swapped.
    int batchTileset = -1;
    bool batchTransposed = false;
    visitInRenderOrder(range, [&](int column, int row) {
        const size_t tile = size_t(row) * size_t(m_columns) + size_t(column);
        const int tilesetIndex = m_tilesetOfTile[tile];
        if (tilesetIndex < 0 || !m_tilesets[size_t(tilesetIndex)].texture) return;
        const Tileset& tileset = m_tilesets[size_t(tilesetIndex)];
        const bool transposed = (m_gids[tile] & kFlippedDiagonally) && tileset.transposedTexture;
        if (batchTileset >= 0 && (tilesetIndex != batchTileset || transposed != batchTransposed))
            flushBatches(renderer, m_tilesets[size_t(batchTileset)]);
        batchTileset = tilesetIndex;
        batchTransposed = transposed;
        appendTile(column, row, m_gids[tile], tileset, worldTransform, color);
        ++m_tilesDrawn;
    });
    if (batchTileset >= 0) flushBatches(renderer, m_tilesets[size_t(batchTileset)]);
}

void TileLayer::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    m_tilesDrawn = 0;
    TileRange range;
    if (!visibleRange(worldTransform, range)) return;
    const Color4B color{m_color.r, m_color.g, m_color.b,
                        uint8_t(std::lround(float(getDisplayedOpacity()) * m_layerOpacity))};
    // The margins are what tiles reach beyond their cells: without them no two tiles overlap.
    if (m_marginColumns > 0 || m_marginRows > 0)
        drawInRenderOrder(renderer, range, worldTransform, color);
    else
        drawByTileset(renderer, range, worldTransform, color);
}

}  // namespace eng
