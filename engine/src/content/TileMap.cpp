// Tiled maps: the file is read into descriptions first, then the tilesets' images are loaded and the
// layers become child nodes. A map that cannot be read completely is refused as a whole.
#include "engine/TileMap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <vector>

#include "TmxReader.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

TileMap::TileMap() = default;
TileMap::~TileMap() = default;

namespace {

// The image at `path` as RGBA pixels, the pixels of `transparent` (when its alpha is not 0) made
// transparent; null (logged) when it cannot be read. The caller frees it.
SDL_Surface* loadPixels(const std::string& path, Color4B transparent) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // RGBA32 means the bytes lie in the order R, G, B, A on every platform, which the colour test
    // below relies on, as does the four-byte pixel copy in transposedImage. The conversion makes a
    // new surface, so the loaded one can go at once; freeing null is harmless when the load
    // failed.
    SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!image) {
        logError(LogCategory::Content, "Tile map tileset image %s cannot be read: %s", path.c_str(),
                 SDL_GetError());
        return nullptr;
    }
    if (transparent.a != 0)
        for (int y = 0; y < image->h; ++y) {
            // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
            auto* pixel = static_cast<uint8_t*>(image->pixels) + ptrdiff_t(y) * image->pitch;
            // Only red, green and blue are compared, so a matching pixel is cleared whatever its
            // own alpha was; it becomes transparent black.
            for (int x = 0; x < image->w; ++x, pixel += 4)
                if (pixel[0] == transparent.r && pixel[1] == transparent.g && pixel[2] == transparent.b)
                    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
        }
    return image;
}

// The tileset's image with its transparent colour made transparent, or null.
RefPtr<Texture> keyedImage(const Tileset& tileset) {
    SDL_Surface* image = loadPixels(tileset.imagePath, tileset.transparentColour);
    RefPtr<Texture> texture(image ? Texture::createFromSurface(image, tileset.imagePath + " (keyed)")
                                  : nullptr);
    SDL_FreeSurface(image);
    return texture;
}

// The tileset's image with x and y swapped (its transparent colour made transparent), or null.
RefPtr<Texture> transposedImage(const Tileset& tileset) {
    SDL_Surface* image = loadPixels(tileset.imagePath, tileset.transparentColour);
    // Width and height trade places: a 64x32 image gives a 32x64 surface. When this fails the
    // result is null, and TileLayer::appendTile falls back to its fan of four triangles.
    SDL_Surface* swapped =
        image ? SDL_CreateRGBSurfaceWithFormat(0, image->h, image->w, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    RefPtr<Texture> texture;
    if (swapped) {
        for (int y = 0; y < image->h; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(image->pixels) +
                                                                 ptrdiff_t(y) * image->pitch);
            // Pixel (x, y) goes to column y of row x: (5, 2) lands in row 5, 8 bytes in.
            // appendTile swaps the tile's rectangle in the same way, so the two must stay in step.
            for (int x = 0; x < image->w; ++x)
                *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(swapped->pixels) +
                                             ptrdiff_t(x) * swapped->pitch + ptrdiff_t(y) * 4) = from[x];
        }
        texture = Texture::createFromSurface(swapped, tileset.imagePath + " (x and y swapped)");
    }
    SDL_FreeSurface(swapped);
    SDL_FreeSurface(image);
    return texture;
}

// Gives every tileset whose tiles some layer flips diagonally its image with x and y swapped.
void makeTransposedTextures(TmxDescription& description) {
    // One flag per tileset, so that each swapped image is built once, however many tiles need it.
    std::vector<bool> turned(description.tilesets.size(), false);
    for (const TileLayer::Description& layer : description.layers)
        for (const uint32_t stored : layer.gids) {
            if (!(stored & TileLayer::kFlippedDiagonally)) continue;
            const uint32_t gid = stored & ~TileLayer::kFlagMask;
            // Searches from the end for the last tileset starting at or before the GID, which
            // relies on ascending first GIDs: with starts 1 and 101, GID 150 marks the second and
            // GID 50 the first. The flag bits must be masked off first, or they would inflate the
            // number.
            for (size_t i = description.tilesets.size(); i-- > 0;)
                if (description.tilesets[i].firstGid <= gid) {
                    turned[i] = true;
                    break;
                }
        }
    for (size_t i = 0; i < description.tilesets.size(); ++i)
        if (turned[i] && description.tilesets[i].texture)
            description.tilesets[i].transposedTexture = transposedImage(description.tilesets[i]);
}

}  // namespace

TileMap* TileMap::create(const std::string& file) {
    auto* map = new TileMap();
    // The map joins the autorelease pool only after it has loaded, so a failed one can be deleted
    // directly here.
    if (!map->initWithFile(file)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

// Expects a fresh map: object groups and layers are appended, not replaced. A failure among the
// layers leaves the map partly filled, and create() then deletes it.
bool TileMap::initWithFile(const std::string& file) {
    const std::string path = FileUtils::fullPath(file);
    if (!FileUtils::exists(path)) {
        logError(LogCategory::Content, "Tile map %s: file not found", path.c_str());
        return false;
    }
    const std::optional<std::string> bytes = FileUtils::readFile(path);
    if (!bytes) return false;  // FileUtils logged why
    TmxReader reader;
    TmxDescription description;
    if (!reader.read(*bytes, path, description)) {
        logError(LogCategory::Content, "Tile map %s: %s", path.c_str(), reader.fault().c_str());
        return false;
    }
    for (const std::string& warning : reader.warnings())
        logWarning(LogCategory::Content, "Tile map %s: %s", path.c_str(), warning.c_str());

    for (Tileset& tileset : description.tilesets) {
        tileset.texture = TextureCache::addImage(tileset.imagePath);  // logs a missing image itself
        // keyedImage reads the file again, and is tried only once the plain image has loaded, so a
        // missing file is not reported twice. If it returns null the tileset has no texture and
        // its tiles are skipped when drawing.
        if (tileset.texture && tileset.transparentColour.a != 0) tileset.texture = keyedImage(tileset);
        // A size given in the file wins; the texture's size only fills in for 0x0.
        if (tileset.texture && tileset.imageSize == Size())
            tileset.imageSize = tileset.texture->contentSize();
    }
    TmxReader::completeTilesetGeometry(description.tilesets);
    // Needs the textures set above, and the layers' GIDs, which are moved away when the layers are
    // created below.
    makeTransposedTextures(description);

    m_mapSize = Size(float(description.columns), float(description.rows));
    m_tileSize = description.tileSize;
    m_tilesets = std::move(description.tilesets);
    m_properties = std::move(description.properties);
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Size(m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height));

    for (size_t i = 0; i < description.layers.size(); ++i) {
        // Each layer copies the tileset list, so textures, geometry and swapped images must be
        // final by now. Creation fails when the GID count is not columns * rows or there are more
        // than 32767 tilesets.
        TileLayer* layer = TileLayer::create(std::move(description.layers[i]), m_tilesets);
        if (!layer) {
            logError(LogCategory::Content, "Tile map %s: layer %zu could not be built", path.c_str(), i);
            return false;
        }
        if (const size_t orphans = layer->orphanTileCount(); orphans > 0)
            logWarning(LogCategory::Content,
                       "Tile map %s: layer \"%s\": %zu tiles with a GID beyond the tilesets are not drawn",
                       path.c_str(), layer->getLayerName().c_str(), orphans);
        // Layouts run parallel to the layers by index, and stay usable after the layer's own
        // description has been moved from.
        layer->setPosition(description.layerLayouts[i].offset);
        layer->setVisible(description.layerLayouts[i].visible);
        addChild(layer, int(i));
    }
    // Each group has its own heap allocation, so pointers from objectGroupNamed stay valid when
    // the vector grows.
    for (TileObjectGroup& group : description.objectGroups)
        m_objectGroups.push_back(std::make_unique<TileObjectGroup>(std::move(group)));
    return true;
}

// The first group wins when names repeat; the map keeps ownership of the result.
TileObjectGroup* TileMap::objectGroupNamed(const std::string& name) const {
    for (const auto& group : m_objectGroups)
        if (group->getGroupName() == name) return group.get();
    return nullptr;
}

TileLayer* TileMap::layerNamed(const std::string& name) const {
    // Children may be nodes of other kinds, which the cast skips; among layers of the same name
    // the first in child order is returned.
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TileLayer*>(child); layer && layer->getLayerName() == name)
            return layer;
    return nullptr;
}

}  // namespace eng
