// A development aid: draws the shapes of a Box2D world as outlines over whatever it is placed on, in
// that node's coordinates, with world metres scaled by a points-per-metre ratio, so that the physics
// bodies can be compared with the pictures. Only shapes are drawn (no joints, boxes or centres).
#pragma once

#include <box2d/box2d.h>

#include <memory>

#include "engine/Layer.h"

namespace eng {
class PhysicsDebugDraw;
}

class B2DebugDrawLayer : public eng::Layer {
public:
    // `world` is not owned and must outlive the layer; `ptmRatio` is points per metre (the game's 64).
    static B2DebugDrawLayer* create(b2World* world, float ptmRatio);
    ~B2DebugDrawLayer() override;
    bool init() override;

    void draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) override;

private:
    B2DebugDrawLayer(b2World* world, float ptmRatio);

    b2World* m_world;
    std::unique_ptr<eng::PhysicsDebugDraw> m_debugDraw;
    float m_ptmRatio;
};
