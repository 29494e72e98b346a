// Draws a Box2D world's debug shapes through our renderer: outlines as thin bands, solid shapes as a
// translucent fill under their outline, all in the coordinates of the node that draws it, with world
// metres scaled by a points-per-metre ratio. Usage, in a node's draw():
//     debugDraw.begin(renderer, worldTransform, 64.f);  world->DebugDraw();  debugDraw.end();
// Everything between begin() and end() goes to the renderer as one untextured draw call.
#pragma once

#include <box2d/b2_draw.h>

#include <vector>

#include "engine/Renderer.h"
#include "engine/Types.h"

namespace eng {

class PhysicsDebugDraw : public b2Draw {
public:
    PhysicsDebugDraw() = default;
    ~PhysicsDebugDraw() override = default;

    // `renderer` must stay valid until end(). `nodeToWorld` maps the drawing node's points to the scene.
    void begin(Renderer& renderer, const AffineTransform& nodeToWorld, float ptmRatio);
    // Sends what was drawn since begin(); calls outside begin()/end() draw nothing.
    void end();
    // Width of outlines and segments, in the drawing node's points (default 2).
    void setLineWidth(float points) { m_lineWidth = points > 0.f ? points : 1.f; }
    // Triangles queued since begin(), for tests.
    int pendingTriangles() const { return int(m_indices.size() / 3); }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    // Metres in the world → points in the drawing node.
    Vec2 toNode(const b2Vec2& metres) const { return Vec2(metres.x * m_ptmRatio, metres.y * m_ptmRatio); }
    void band(Vec2 from, Vec2 to, Color4B color);
    void fillConvex(const std::vector<Vec2>& outline, Color4B color);
    void outline(const std::vector<Vec2>& points, Color4B color);
    std::vector<Vec2> circlePoints(const b2Vec2& center, float radius) const;
    void addVertex(Vec2 nodePoint, Color4B color);

    Renderer* m_renderer = nullptr;
    AffineTransform m_nodeToWorld;
    float m_ptmRatio = 1.f;
    float m_lineWidth = 2.f;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace eng
