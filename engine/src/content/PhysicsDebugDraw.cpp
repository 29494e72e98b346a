// The Box2D debug view: shapes become coloured triangles, gathered and sent in one call.
#include "engine/PhysicsDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

// Each chord spans 15 degrees. A filled circle takes 24 vertices and 22 triangles, and its outline
// adds 24 bands of 4 vertices each.
constexpr int kCircleSegments = 24;
constexpr float kFillAlpha = 0.5f;

// Clamping comes before the scaling to 255, so a channel outside 0..1 saturates instead of
// wrapping in uint8_t. The scale touches alpha alone: an opaque colour with 0.5 gives 127.5, which
// rounds to 128.
Color4B toBytes(const b2Color& color, float alphaScale = 1.f) {
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return Color4B{byte(color.r), byte(color.g), byte(color.b), byte(color.a * alphaScale)};
}

}  // namespace

// The renderer is borrowed until end(), so it must live that long. While m_renderer is null the
// Draw callbacks return at once, which is why they have an effect only between begin() and end().
void PhysicsDebugDraw::begin(Renderer& renderer, const AffineTransform& nodeToWorld, float ptmRatio) {
    m_renderer = &renderer;
    m_nodeToWorld = nodeToWorld;
    m_ptmRatio = ptmRatio;
    m_vertices.clear();
    m_indices.clear();
}

// Nothing is sent when no indices were gathered. Resetting the pointer closes the batch, so later
// Draw calls are ignored until the next begin().
void PhysicsDebugDraw::end() {
    if (m_renderer && !m_indices.empty())
        m_renderer->drawTriangles(nullptr, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                                  int(m_indices.size()));
    m_renderer = nullptr;
    m_vertices.clear();
    m_indices.clear();
}

// The node transform is applied here on the CPU, so callers must pass node points and must not
// transform them first.
void PhysicsDebugDraw::addVertex(Vec2 nodePoint, Color4B color) {
    m_vertices.push_back(Vertex{m_nodeToWorld.apply(nodePoint), color, Vec2()});
}

// A line is drawn as a quad of m_lineWidth, measured before the node transform and therefore
// scaled with the node. From (0,0) to (10,0) with width 2, side is (0,10) * 0.1 = (0,1), giving
// edges at y -1 and +1.
void PhysicsDebugDraw::band(Vec2 from, Vec2 to, Color4B color) {
    const Vec2 along = to - from;
    const float length = along.length();
    // The negated test turns away NaN as well as zero length, ahead of the division by length
    // below.
    if (!(length > 0.f)) return;
    const Vec2 side = Vec2(-along.y, along.x) * (m_lineWidth / 2.f / length);
    const int base = int(m_vertices.size());
    addVertex(from - side, color);
    addVertex(to - side, color);
    addVertex(from + side, color);
    addVertex(to + side, color);
    // The two triangles share the edge between corners 1 and 2. Adding base makes the offsets
    // point at this quad within the whole batch.
    for (const int offset : {0, 1, 2, 2, 1, 3}) m_indices.push_back(base + offset);
}

// The modulo joins the last point back to the first, so callers must not repeat the first point at
// the end.
void PhysicsDebugDraw::outline(const std::vector<Vec2>& points, Color4B color) {
    for (size_t i = 0; i < points.size(); ++i) band(points[i], points[(i + 1) % points.size()], color);
}

// A fan around the first point, which covers the shape correctly only if it is convex. Four points
// give the triangles 0,1,2 and 0,2,3.
void PhysicsDebugDraw::fillConvex(const std::vector<Vec2>& points, Color4B color) {
    if (points.size() < 3) return;
    const int base = int(m_vertices.size());
    for (const Vec2& point : points) addVertex(point, color);
    for (int i = 1; i + 1 < int(points.size()); ++i) {
        m_indices.push_back(base);
        m_indices.push_back(base + i);
        m_indices.push_back(base + i + 1);
    }
}

std::vector<Vec2> PhysicsDebugDraw::circlePoints(const b2Vec2& center, float radius) const {
    std::vector<Vec2> points;
    points.reserve(kCircleSegments);
    for (int i = 0; i < kCircleSegments; ++i) {
        const float angle = 2.f * std::numbers::pi_v<float> * float(i) / kCircleSegments;
        points.push_back(toNode(center + radius * b2Vec2(std::cos(angle), std::sin(angle))));
    }
    return points;
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (!m_renderer || !vertices || vertexCount < 2) return;
    std::vector<Vec2> points;
    for (int32 i = 0; i < vertexCount; ++i) points.push_back(toNode(vertices[i]));
    outline(points, toBytes(color));
}

// The fill goes in before the outline so that the solid edge lies over the half-transparent area.
// Two vertices pass the check, but fillConvex then adds nothing and just the line remains.
void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (!m_renderer || !vertices || vertexCount < 2) return;
    std::vector<Vec2> points;
    for (int32 i = 0; i < vertexCount; ++i) points.push_back(toNode(vertices[i]));
    fillConvex(points, toBytes(color, kFillAlpha));
    outline(points, toBytes(color));
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    if (!m_renderer) return;
    outline(circlePoints(center, radius), toBytes(color));
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                       const b2Color& color) {
    if (!m_renderer) return;
    const std::vector<Vec2> points = circlePoints(center, radius);
    fillConvex(points, toBytes(color, kFillAlpha));
    outline(points, toBytes(color));
    band(toNode(center), toNode(center + radius * axis), toBytes(color));  // shows the body's turn
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    if (!m_renderer) return;
    band(toNode(p1), toNode(p2), toBytes(color));
}

// The 0.4 is added in Box2D's units before toNode, so the axes scale with the world like the
// shapes do. X is red and Y is green.
void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
    if (!m_renderer) return;
    constexpr float kAxisMetres = 0.4f;
    band(toNode(xf.p), toNode(xf.p + kAxisMetres * xf.q.GetXAxis()), Color4B{255, 0, 0, 255});
    band(toNode(xf.p), toNode(xf.p + kAxisMetres * xf.q.GetYAxis()), Color4B{0, 255, 0, 255});
}

void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    if (!m_renderer) return;
    const Vec2 centre = toNode(p);
    // The size is added after toNode, so it counts in node units and not in metres. A size below 1
    // is raised to 1, which keeps the square at least one unit wide.
    const float half = std::max(size, 1.f) / 2.f;
    fillConvex({centre + Vec2(-half, -half), centre + Vec2(half, -half), centre + Vec2(half, half),
                centre + Vec2(-half, half)},
               toBytes(color));
}

}  // namespace eng
