// The physics debug layer: it draws a world's shapes (and nothing else) as outlines scaled by the
// points-per-metre ratio, in its own coordinates; an empty world costs no draw call.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/HeadlessHost.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "hud/B2DebugDrawLayer.h"

namespace {

constexpr int kPixels = 256;  // one unit a pixel: no design resolution is set

// One scene holding the debug layer of `world`, at the origin.
class DebugDrawApp : public eng::Application {
public:
    explicit DebugDrawApp(b2World* world) : m_world(world) {}
    bool applicationDidFinishLaunching() override {
        layer = B2DebugDrawLayer::create(m_world, 64.f);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        eng::SceneManager::instance().runWithScene(scene);
        return layer != nullptr;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    B2DebugDrawLayer* layer = nullptr;

private:
    b2World* m_world;
};

class PhysicsDebugLayer : public testing::Test {
protected:
    void SetUp() override {
        eng::HeadlessHost::Options options;
        options.pixelWidth = kPixels;
        options.pixelHeight = kPixels;
        m_host = std::make_unique<eng::HeadlessHost>(options);
        m_app = std::make_unique<DebugDrawApp>(&m_world);
        ASSERT_TRUE(m_host->launch(*m_app));
    }
    void TearDown() override {
        m_app.reset();
        m_host.reset();
    }

    // A static box of 1 x 1 m centred at `centre` (metres).
    b2Body* addBox(b2Vec2 centre) {
        b2BodyDef def;
        def.position = centre;
        b2Body* body = m_world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 0.f);
        return body;
    }
    // Scene point (y up) → the frame's pixel (y down).
    uint32_t pixelAt(float x, float y) { return m_host->pixelAt(int(x), kPixels - 1 - int(y)); }

    b2World m_world{b2Vec2(0.f, 0.f)};
    std::unique_ptr<eng::HeadlessHost> m_host;
    std::unique_ptr<DebugDrawApp> m_app;
};

TEST_F(PhysicsDebugLayer, WorldWithoutBodiesDrawsNothing) {
    eng::Renderer renderer(nullptr);
    renderer.beginFrame(eng::Color4B{});
    m_app->layer->visit(renderer, eng::AffineTransform::identity(), 255);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 0);

    addBox(b2Vec2(2.f, 2.f));
    renderer.beginFrame(eng::Color4B{});
    m_app->layer->visit(renderer, eng::AffineTransform::identity(), 255);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1) << "every shape in one call";
}

// A box from 1.5 to 2.5 m each way is outlined from 96 to 160 points; the joint to a second body is
// not drawn.
TEST_F(PhysicsDebugLayer, OneMetreBoxIsOutlinedSixtyFourPointsWide) {
    b2Body* box = addBox(b2Vec2(2.f, 2.f));
    b2Body* far = addBox(b2Vec2(3.5f, 0.8f));
    b2DistanceJointDef joint;
    joint.Initialize(box, far, box->GetPosition(), far->GetPosition());
    m_world.CreateJoint(&joint);
    const uint32_t background = pixelAt(20.f, 230.f);

    struct Probe {
        float x, y;
        bool drawn;
    };
    const Probe probes[] = {
        {96.f, 128.f, true},  {160.f, 128.f, true},  {128.f, 96.f, true},  {128.f, 160.f, true},
        {90.f, 128.f, false}, {166.f, 128.f, false}, {128.f, 90.f, false}, {128.f, 166.f, false},
        {176.f, 90.f, false},  // on the line between the two bodies' centres
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
        EXPECT_EQ(pixelAt(p.x, p.y) != background, p.drawn);
    }
}

}  // namespace
