// Primitive geometry as triangles: discs and circles as fans or rings, segments as a quad with two discs.
#include "engine/DrawNode.h"

#include <algorithm>
#include <numbers>

namespace eng {

namespace {

// Enough sides for a round look at the given radius, without wasting triangles on tiny dots.
int segmentsForRadius(float radius) {
    // The clamp sets both ends: radius 10 gives 7 and is raised to 12 sides, 40 gives 30, and 100
    // gives 75 and is cut to 64.
    return std::clamp(int(radius * 0.75f), 12, 64);
}

// The first point is not repeated at the end; whoever needs a closed outline wraps the index.
std::vector<Vec2> circlePoints(const Vec2& centre, float radius, int segments) {
    std::vector<Vec2> points;
    points.reserve(size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.f * std::numbers::pi_v<float> * float(i) / float(segments);
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return points;
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->autorelease();
    return node;
}

// Indices refer to positions in the vertex list, so the two lists must be emptied together.
void DrawNode::clear() {
    m_vertices.clear();
    m_indices.clear();
}

int DrawNode::addVertex(const Vec2& position, Color4B color) {
    m_vertices.push_back(Vertex{position, color, {}});
    return int(m_vertices.size()) - 1;
}

void DrawNode::addTriangle(int a, int b, int c) {
    m_indices.insert(m_indices.end(), {a, b, c});
}

// Builds a fan around the first point, n - 2 triangles for n points: five points give 0-1-2, 0-2-3
// and 0-3-4, shifted by the index of the first. A concave outline would be filled outside its
// edges.
void DrawNode::fillConvex(const std::vector<Vec2>& points, Color4B color) {
    if (points.size() < 3 || color.a == 0) return;
    const int first = addVertex(points[0], color);
    for (size_t i = 1; i < points.size(); ++i) addVertex(points[i], color);
    for (int i = 1; i + 1 < int(points.size()); ++i) addTriangle(first, first + i, first + i + 1);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    if (radius <= 0) return;
    fillConvex(circlePoints(centre, radius, segmentsForRadius(radius)), color.toBytes());
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    const Vec2 along = to - from;
    const float length = along.length();
    if (length > 0) {
        // The perpendicular is scaled to the radius: from (0, 0) to (10, 0) with radius 2 it is
        // (0, 2), giving a quad from y = -2 to y = 2. A segment of no length skips this division
        // and is left with its discs.
        const Vec2 normal = Vec2(-along.y, along.x) * (radius / length);
        fillConvex({from - normal, to - normal, to + normal, from + normal}, color.toBytes());
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!points || count < 3) return;
    fillConvex(std::vector<Vec2>(points, points + count), fill.toBytes());
    if (borderWidth <= 0 || border.a <= 0) return;
    // Half the width serves as the radius, so a border of 4 reaches 2 units to each side of the
    // edge. The modulo joins the last point to the first, and coming after the fill puts the
    // border on top.
    for (int i = 0; i < count; ++i) drawSegment(points[i], points[(i + 1) % count], borderWidth / 2, border);
}

void DrawNode::drawCircle(const Vec2& centre, float radius, int segments, const Color4F& color, bool filled) {
    if (radius <= 0) return;
    const int sides = std::max(segments, 3);
    if (filled) {
        fillConvex(circlePoints(centre, radius, sides), color.toBytes());
        return;
    }
    // A ring two units wide, centred on the radius: thinner rings break up into dots once scaled down.
    const std::vector<Vec2> outer = circlePoints(centre, radius + kOutlineWidth / 2, sides);
    // For a radius below half the outline the inner circle shrinks to the centre, and the ring
    // becomes a disc.
    const std::vector<Vec2> inner = circlePoints(centre, std::max(radius - kOutlineWidth / 2, 0.f), sides);
    const Color4B bytes = color.toBytes();
    const int first = int(m_vertices.size());
    for (int i = 0; i < sides; ++i) {
        addVertex(outer[size_t(i)], bytes);
        addVertex(inner[size_t(i)], bytes);
    }
    for (int i = 0; i < sides; ++i) {
        const int o0 = first + 2 * i;
        // Outer and inner points alternate, so side i starts at first + 2 * i. The last side wraps
        // round to the first pair: with 12 sides, i = 11 joins offset 22 to offset 0.
        const int o1 = first + 2 * ((i + 1) % sides);
        addTriangle(o0, o0 + 1, o1);
        addTriangle(o1, o0 + 1, o1 + 1);
    }
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (m_indices.empty()) return;
    // Works on a copy, because m_vertices must stay in local coordinates; transforming them in
    // place would add up from frame to frame.
    m_scratch = m_vertices;
    const float opacity = float(getDisplayedOpacity()) / 255.f;
    for (Vertex& v : m_scratch) {
        v.position = worldTransform.apply(v.position);
        // The node's opacity scales the vertex's own alpha: 200 at a displayed opacity of 128
        // becomes 100.
        v.color.a = uint8_t(std::lround(float(v.color.a) * opacity));
    }
    renderer.drawTriangles(nullptr, m_scratch.data(), int(m_scratch.size()), m_indices.data(),
                           int(m_indices.size()), m_blendMode);
}

}  // namespace eng
