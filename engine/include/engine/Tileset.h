// One tileset of a tiled map: the range of GIDs it holds and where each tile lies in its image.
// Made by the map reader; tiles are counted left to right, top to bottom, after the margin and with
// the spacing between them, as TMX lays them out.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Types.h"

namespace eng {

class Tileset {
public:
    Tileset() = default;

    std::string name;
    uint32_t firstGid = 1;
    uint32_t tileCount = 0;
    int columns = 0;
    Size tileSize;          // pixels of one tile in the image (= points)
    int spacing = 0;        // pixels between tiles
    int margin = 0;         // pixels around the tiles
    Vec2 drawOffset;        // TMX <tileoffset>, in points, y up
    std::string imagePath;  // resolved image file
    Size imageSize;         // pixels; (0, 0) until known
    // The image's colour that stands for transparency (TMX's trans="ff00ff"); alpha 0 when none.
    Color4B transparentColour{0, 0, 0, 0};
    RefPtr<Texture> texture;  // null when the image could not be loaded: its tiles are not drawn
    // The image with x and y swapped, made when a layer flips tiles of this tileset diagonally: drawn
    // from it, such a tile is a plain (or mirrored) rectangle, which every renderer copies pixel for
    // pixel. Null when no tile needs it, or when it could not be made (then the tile is drawn turned).
    RefPtr<Texture> transposedTexture;

    // Whether `gid` (without flip flags) belongs to this tileset.
    bool containsGid(uint32_t gid) const { return gid >= firstGid && gid - firstGid < tileCount; }
    // The tile's region in the image, in pixels with the origin at the image's top-left, y down.
    Rect imageRectForGid(uint32_t gid) const;
};

}  // namespace eng
