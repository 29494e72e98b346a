#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/PhysicsDebugDraw.h"
#include "engine/Renderer.h"

namespace {

// What each primitive costs in triangles: outlines are bands of two triangles per edge, fills fans.
TEST(PhysicsDebugDraw, EveryPrimitiveBecomesTriangles) {
    const b2Color colour(0.5f, 0.9f, 0.5f, 1.f);
    const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        const char* what;
        std::function<void(eng::PhysicsDebugDraw&)> draw;
        int triangles;
    };
    const Case cases[] = {
        {"polygon outline", [&](auto& d) { d.DrawPolygon(square, 4, colour); }, 8},
        {"solid polygon: fan and outline", [&](auto& d) { d.DrawSolidPolygon(square, 4, colour); }, 2 + 8},
        {"circle outline", [&](auto& d) { d.DrawCircle(b2Vec2(0, 0), 1, colour); }, 48},
        {"solid circle: fan, outline, axis",
         [&](auto& d) { d.DrawSolidCircle(b2Vec2(0, 0), 1, b2Vec2(1, 0), colour); }, 22 + 48 + 2},
        {"segment", [&](auto& d) { d.DrawSegment(b2Vec2(0, 0), b2Vec2(1, 1), colour); }, 2},
        {"zero-length segment", [&](auto& d) { d.DrawSegment(b2Vec2(1, 1), b2Vec2(1, 1), colour); }, 0},
        {"transform: two axes", [&](auto& d) { d.DrawTransform(b2Transform(b2Vec2(1, 1), b2Rot(0.3f))); }, 4},
        {"point", [&](auto& d) { d.DrawPoint(b2Vec2(1, 1), 4, colour); }, 2},
        {"degenerate polygon", [&](auto& d) { d.DrawSolidPolygon(square, 1, colour); }, 0},
    };
    eng::Renderer renderer(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::PhysicsDebugDraw debugDraw;
        renderer.beginFrame(eng::Color4B{});
        debugDraw.begin(renderer, eng::AffineTransform::identity(), 64.f);
        c.draw(debugDraw);
        EXPECT_EQ(debugDraw.pendingTriangles(), c.triangles);
        debugDraw.end();
        renderer.endFrame();
        EXPECT_EQ(renderer.drawCallsLastFrame(), c.triangles > 0 ? 1 : 0);
    }
}

TEST(PhysicsDebugDraw, NothingIsDrawnOutsideBeginAndEnd) {
    eng::PhysicsDebugDraw debugDraw;
    debugDraw.DrawSegment(b2Vec2(0, 0), b2Vec2(1, 1), b2Color(1, 1, 1));
    EXPECT_EQ(debugDraw.pendingTriangles(), 0);
    eng::Renderer renderer(nullptr);
    renderer.beginFrame(eng::Color4B{});
    debugDraw.begin(renderer, eng::AffineTransform::identity(), 64.f);
    debugDraw.DrawSegment(b2Vec2(0, 0), b2Vec2(1, 1), b2Color(1, 1, 1));
    debugDraw.end();
    debugDraw.DrawSegment(b2Vec2(0, 0), b2Vec2(1, 1), b2Color(1, 1, 1));
    EXPECT_EQ(debugDraw.pendingTriangles(), 0) << "end() lets go of the renderer";
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1);
}

}  // namespace
