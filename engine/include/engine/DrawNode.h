// Retained flat-colour geometry (dots, thick segments, convex polygons, circles) kept in the node's own
// coordinates and drawn as one batch until clear(). The physics debug view and the minimap use it.
#pragma once

#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace eng {

class DrawNode : public Node {
public:
    static DrawNode* create();

    void clear();
    // A filled disc.
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    // A segment of half-width `radius` with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A convex polygon filled with `fill` (transparent fill allowed) and an outline `borderWidth` wide.
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    // A circle of `segments` sides (at least 3), filled or as an outline kOutlineWidth wide.
    void drawCircle(const Vec2& centre, float radius, int segments, const Color4F& color, bool filled);

    static constexpr float kOutlineWidth = 2.f;

    size_t vertexCount() const { return m_vertices.size(); }
    void setBlendMode(BlendMode mode) { m_blendMode = mode; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

private:
    DrawNode() = default;
    int addVertex(const Vec2& position, Color4B color);
    void addTriangle(int a, int b, int c);
    // A filled convex fan around points[0].
    void fillConvex(const std::vector<Vec2>& points, Color4B color);

    std::vector<Vertex> m_vertices;  // node coordinates
    std::vector<int> m_indices;
    std::vector<Vertex> m_scratch;  // the same vertices in scene coordinates, reused every frame
    BlendMode m_blendMode = BlendMode::Normal;
};

}  // namespace eng
