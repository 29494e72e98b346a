/*
 * Keeps two field segments that share the mark and draws each as a thin quad. set() stores the
 * points, and draw() maps them to the screen, has below() cut off what lies above the HUD's lower
 * edge and widens the rest into a quad. Until the first set() nothing is drawn.
 */
#include "hud/ZLaylines.h"

#include <cmath>

#include "engine/Renderer.h"

void ZLaylines::set(eng::Vec2 mark, eng::Vec2 portEnd, eng::Vec2 starboardEnd) {
    // The count is tested first so that a first call whose points equal the default ones is still
    // stored and counted; draw() relies on that count.
    if (m_builds > 0 && mark == m_mark && portEnd == m_ends[0] && starboardEnd == m_ends[1]) {
        return;
    }
    m_mark = mark;
    m_ends[0] = portEnd;
    m_ends[1] = starboardEnd;
    ++m_builds;
}

std::optional<std::pair<eng::Vec2, eng::Vec2>> ZLaylines::below(eng::Vec2 from, eng::Vec2 to, float top) {
    if (from.y > top && to.y > top) {
        return std::nullopt;
    }
    if (from.y <= top && to.y <= top) {
        return std::pair{from, to};
    }
    // One end above: cut where the segment crosses the top.
    const float t = (top - from.y) / (to.y - from.y);
    // Exactly one end is above here, so the heights differ and the division is sound: from y 100
    // to y 300 with top 200, t is 0.5.
    const eng::Vec2 cut = from + (to - from) * t;
    return from.y > top ? std::pair{cut, to} : std::pair{from, cut};
}

void ZLaylines::draw(eng::Renderer& renderer, const eng::AffineTransform& world) {
    if (m_builds == 0) {
        return;
    }
    const eng::Color4B colour{kColour.r, kColour.g, kColour.b,
                              static_cast<uint8_t>(kColour.a * getDisplayedOpacity() / 255)};
    if (colour.a == 0) {
        return;
    }
    // The segment's scale on the screen, for its width.
    const eng::Vec2 unit = world.apply(eng::Vec2(1.f, 0.f)) - world.apply(eng::Vec2(0.f, 0.f));
    const float halfWidth = kHalfWidth * std::hypot(unit.x, unit.y);
    for (const eng::Vec2& end : m_ends) {
        const auto part = below(world.apply(m_mark), world.apply(end), m_hudBottom);
        if (!part) continue;
        const eng::Vec2 along = part->second - part->first;
        const float length = std::hypot(along.x, along.y);
        // A segment without length has no direction to widen across, and would divide by zero
        // below.
        if (length <= 0.f) continue;
        const eng::Vec2 side = eng::Vec2(-along.y, along.x) * (halfWidth / length);
        const eng::Vec2 corners[4] = {part->first - side, part->second - side, part->first + side,
                                      part->second + side};
        renderer.drawQuad(nullptr, corners, eng::Rect(), colour);
    }
}
