#include "engine/Tileset.h"

namespace eng {

Rect Tileset::imageRectForGid(uint32_t gid) const {
    const uint32_t index = gid - firstGid;
    const uint32_t perRow = columns > 0 ? uint32_t(columns) : 1;
    // In 64 bits: a tall tileset's last row times its step is far beyond an int.
    const int64_t column = index % perRow;
    const int64_t row = index / perRow;
    const int64_t x = margin + column * (int64_t(tileSize.width) + spacing);
    const int64_t y = margin + row * (int64_t(tileSize.height) + spacing);
    return Rect(float(x), float(y), tileSize.width, tileSize.height);
}

}  // namespace eng
