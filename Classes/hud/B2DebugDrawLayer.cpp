#include "hud/B2DebugDrawLayer.h"

#include "engine/PhysicsDebugDraw.h"

B2DebugDrawLayer::B2DebugDrawLayer(b2World* world, float ptmRatio) : m_world(world), m_ptmRatio(ptmRatio) {}

B2DebugDrawLayer::~B2DebugDrawLayer() = default;

B2DebugDrawLayer* B2DebugDrawLayer::create(b2World* world, float ptmRatio) {
    return eng::createAndInit(new B2DebugDrawLayer(world, ptmRatio));
}

bool B2DebugDrawLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    m_debugDraw = std::make_unique<eng::PhysicsDebugDraw>();
    m_debugDraw->SetFlags(b2Draw::e_shapeBit);
    return true;
}

void B2DebugDrawLayer::draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) {
    // The world knows the drawer only for this call: the field deletes its world before its children,
    // so this layer could not take it back from a world that is already gone.
    m_world->SetDebugDraw(m_debugDraw.get());
    m_debugDraw->begin(renderer, worldTransform, m_ptmRatio);
    m_world->DebugDraw();
    m_debugDraw->end();
    m_world->SetDebugDraw(nullptr);
}
