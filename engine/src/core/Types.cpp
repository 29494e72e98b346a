// Transform arithmetic and colour conversion for the basic value types.
#include "engine/Types.h"

#include <algorithm>

namespace eng {

namespace {

uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.f, 1.f) * 255.f));
}

}  // namespace

Color4B Color4F::toBytes() const {
    return Color4B{toByte(r), toByte(g), toByte(b), toByte(a)};
}

AffineTransform AffineTransform::inverted() const {
    const float determinant = a * d - b * c;
    // A degenerate transform (a zero scale) has no inverse; identity keeps callers' arithmetic finite.
    if (determinant == 0.f) return identity();
    const float inv = 1.f / determinant;
    return AffineTransform{
        d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect applyTransform(const Rect& r, const AffineTransform& t) {
    const Vec2 corners[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                             t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
