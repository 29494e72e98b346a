#include "engine/Tileset.h"

namespace eng {

Rect Tileset::imageRectForGid(uint32_t gid) const {
    const uint32_t index = gid - firstGid;
    const int perRow = columns > 0 ? columns : 1;
    const int column = int(index % uint32_t(perRow));
    const int row = int(index / uint32_t(perRow));
    return Rect(float(margin + column * (int(tileSize.width) + spacing)),
                float(margin + row * (int(tileSize.height) + spacing)), tileSize.width, tileSize.height);
}

}  // namespace eng
