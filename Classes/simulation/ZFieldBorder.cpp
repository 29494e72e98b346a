/*
 * Draws the edge of the sailing field, one part per node as chosen in init: Water is the sea
 * outside with the rope, otherwise the floats. Positions are worked out in the node's own
 * coordinates and pass through the world transform just before drawing. forEachFloat alone decides
 * where floats stand; drawing and counting both use it, so they follow the same rules. init must
 * come before draw, as it sets the field and the float picture.
 */
#include "simulation/ZFieldBorder.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr const char* kFloatFrame = "BorderFloat.png";
// Deeper water than the field's sea, and the rope between the floats.
constexpr eng::Color4B kOutsideSea{18, 50, 92, 255};
constexpr eng::Color4B kRope{232, 238, 244, 255};

void fillRect(eng::Renderer& renderer, const eng::AffineTransform& world, float left, float bottom,
              float right, float top, eng::Color4B colour, uint8_t opacity) {
    // The product is worked out as an int, so it does not overflow a byte: alpha 255 at opacity
    // 128 gives 128.
    colour.a = static_cast<uint8_t>(colour.a * opacity / 255);
    // Corners go lower left, lower right, upper left, upper right, the same order as in
    // drawFloats.
    const eng::Vec2 corners[4] = {world.apply({left, bottom}), world.apply({right, bottom}),
                                  world.apply({left, top}), world.apply({right, top})};
    renderer.drawQuad(nullptr, corners, eng::Rect(), colour);
}
}  // namespace

bool ZFieldBorder::init(eng::Size fieldSize, Part part) {
    if (!eng::Node::init()) {
        return false;
    }
    // The field is centred on x = 0 and starts at y = 0: a width of 2000 spans -1000 to 1000.
    m_field = eng::Rect(-fieldSize.width / 2.f, 0.f, fieldSize.width, fieldSize.height);
    m_part = part;
    if (part == Part::Water) {
        return true;
    }
    m_float = eng::SpriteFrameCache::instance().spriteFrameByName(kFloatFrame);
    if (!m_float) {
        eng::logError(eng::LogCategory::Content,
                      "Field border: no picture \"%s\"; the rope is drawn without floats", kFloatFrame);
    }
    return true;
}

template <class Visit>
void ZFieldBorder::forEachFloat(const eng::Rect& visible, Visit&& visit) const {
    // The view is widened by one spacing on each side, so a float whose centre lies just outside
    // still shows the part that reaches in.
    const float reach = kFloatSpacing;
    const eng::Rect near(visible.origin.x - reach, visible.origin.y - reach, visible.size.width + 2.f * reach,
                         visible.size.height + 2.f * reach);
    const float left = m_field.minX();
    const float right = m_field.maxX();
    const float bottom = m_field.minY();
    const float top = m_field.maxY();
    // Along the lower and upper edges, then the left and right ones, only where the view is.
    const int firstX = static_cast<int>(std::ceil((std::max(near.minX(), left) - left) / kFloatSpacing));
    const int lastX = static_cast<int>(std::floor((std::min(near.maxX(), right) - left) / kFloatSpacing));
    for (float y : {bottom, top}) {
        if (y < near.minY() || y > near.maxY()) continue;
        for (int i = firstX; i <= lastX; ++i) visit(eng::Vec2(left + i * kFloatSpacing, y));
    }
    const int firstY = static_cast<int>(std::ceil((std::max(near.minY(), bottom) - bottom) / kFloatSpacing));
    const int lastY = static_cast<int>(std::floor((std::min(near.maxY(), top) - bottom) / kFloatSpacing));
    for (float x : {left, right}) {
        if (x < near.minX() || x > near.maxX()) continue;
        // The corners are the lower and upper edges' already.
        for (int i = std::max(firstY, 1); i <= lastY; ++i) {
            const float y = bottom + i * kFloatSpacing;
            // When the height is a whole number of spacings the last index lands on the upper
            // edge, which has its own row; a second float there would be drawn and counted twice.
            if (y < top) visit(eng::Vec2(x, y));
        }
    }
}

// Includes floats up to one spacing outside the rectangle, just as drawing does.
int ZFieldBorder::floatsWithin(const eng::Rect& visible) const {
    int count = 0;
    forEachFloat(visible, [&count](eng::Vec2) { ++count; });
    return count;
}

void ZFieldBorder::draw(eng::Renderer& renderer, const eng::AffineTransform& world) {
    if (m_part == Part::Water) {
        drawOutside(renderer, world);
        // The rope comes after the sea, whose strips would otherwise cover its outer half.
        drawRope(renderer, world);
    } else if (m_float) {
        drawFloats(renderer, world);
    }
}

void ZFieldBorder::drawFloats(eng::Renderer& renderer, const eng::AffineTransform& world) {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    // The inverse transform brings the window into the node's coordinates, where the field and the
    // floats are measured.
    const eng::Rect visible =
        eng::applyTransform(eng::Rect(0.f, 0.f, window.width, window.height), world.inverted());
    const eng::Rect frame = m_float->rect();
    // Half the width serves both directions, so each float is drawn as a square.
    const float half = frame.size.width / 2.f;
    const eng::Color4B colour{255, 255, 255, getDisplayedOpacity()};
    forEachFloat(visible, [&](eng::Vec2 at) {
        const eng::Vec2 corners[4] = {
            world.apply({at.x - half, at.y - half}), world.apply({at.x + half, at.y - half}),
            world.apply({at.x - half, at.y + half}), world.apply({at.x + half, at.y + half})};
        renderer.drawQuad(m_float->texture(), corners, frame, colour);
    });
}

void ZFieldBorder::drawOutside(eng::Renderer& renderer, const eng::AffineTransform& world) {
    const float r = kOutsideReach;
    const float left = m_field.minX();
    const float right = m_field.maxX();
    const float bottom = m_field.minY();
    const float top = m_field.maxY();
    // The side strips take in the corners, and the lower and upper ones fit between them. No two
    // overlap, so the sea keeps an even shade when the node is partly transparent.
    fillRect(renderer, world, left - r, bottom - r, left, top + r, kOutsideSea, getDisplayedOpacity());
    fillRect(renderer, world, right, bottom - r, right + r, top + r, kOutsideSea, getDisplayedOpacity());
    fillRect(renderer, world, left, bottom - r, right, bottom, kOutsideSea, getDisplayedOpacity());
    fillRect(renderer, world, left, top, right, top + r, kOutsideSea, getDisplayedOpacity());
}

void ZFieldBorder::drawRope(eng::Renderer& renderer, const eng::AffineTransform& world) {
    const float w = kRopeWidth / 2.f;
    const float left = m_field.minX();
    const float right = m_field.maxX();
    const float bottom = m_field.minY();
    const float top = m_field.maxY();
    // Each bar lies half inside and half outside the field's edge. The lower and upper bars run
    // half a rope's width past the sides, which fills the corners.
    fillRect(renderer, world, left - w, bottom - w, right + w, bottom + w, kRope, getDisplayedOpacity());
    fillRect(renderer, world, left - w, top - w, right + w, top + w, kRope, getDisplayedOpacity());
    fillRect(renderer, world, left - w, bottom, left + w, top, kRope, getDisplayedOpacity());
    fillRect(renderer, world, right - w, bottom, right + w, top, kRope, getDisplayedOpacity());
}
