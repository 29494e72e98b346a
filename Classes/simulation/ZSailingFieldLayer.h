// The layer on which a race is sailed. It owns the race's physics world, lays out the course map, the
// world borders, the buoys, the lines and the boat, steps the world on every race tick, brings floating
// objects into the water when the race hands one over, and moves its view after the boat.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "simulation/ZStepInterpolation.h"
#include "simulation/ZZoomableLayer.h"

namespace eng {
class ParticleSystemQuad;
class TileMap;
}  // namespace eng

class ZFloatingObject;
class ZRace;
class ZSailingFieldContactListener;

class ZSailingFieldLayer : public ZZoomableLayer {
public:
    // The field of `race` (not owned), under the engine's reference counting; null if it cannot be built.
    static ZSailingFieldLayer* create(ZRace* race);
    // Deletes the floating objects, then the world, then the contact listener.
    ~ZSailingFieldLayer() override;

    using ZZoomableLayer::init;
    virtual bool init(ZRace* race);

    // One race tick of `dt` elapsed seconds; called by the race scene, not scheduled by the layer.
    void update(float dt) override;

    void updateZoomPoint() override;
    // The band at the top of the window that the HUD covers: the view keeps the boat below it.
    void setHudHeight(float height) { m_hudHeight = height; }
    float hudHeight() const { return m_hudHeight; }
    eng::Vec2 translateOfZoomPoint(eng::Vec2 offset) override;
    void setBoatRotation(float command) override;
    float getPlayerBoatAngle() override;
    eng::Rect playerBoatOnScreen() override;

    // Pauses or resumes the wave ripples and the boat's wake.
    void pause();
    void resume();
    // The boat's position in layer points.
    eng::Vec2 getPlayerBoatPosition();

    bool disposeSailingField();
    void createWorld();
    void addWorldBorders();

    // The field's own nodes that the race steps move: boat, sail, wakes, buoys, floating objects in the
    // water, the ripples that follow the view.
    void addMovingNodes(std::vector<ZStepInterpolation::Moving>& nodes) const;
    // How the field is drawn between its last two steps.
    ZStepInterpolation& interpolation() { return m_interpolation; }
    const ZStepInterpolation& interpolation() const { return m_interpolation; }

    // Draws the field as seen from the camera, both between the last two steps.
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentTransform,
               uint8_t parentOpacity) override;

    b2World* world() const { return m_world; }
    eng::ParticleSystemQuad* waves() const { return m_waves; }
    eng::Vec2 zoomPoint() const { return m_zoomPoint; }
    // The objects in the water, and those that left it at the last tick (without a body).
    const std::vector<ZFloatingObject*>& floatingObjects() const { return m_floatingObjects; }

    static constexpr float kBoatStartBelowStartLine = 200.f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 1;

private:
    ZSailingFieldLayer();
    void bringInFloatingObject();
    void updateBoat(float dt);
    eng::Vec2 boatStartPoint() const;

    ZRace* m_race;
    b2World* m_world;
    eng::Vec2 m_zoomPoint;
    std::vector<ZFloatingObject*> m_floatingObjects;
    ZSailingFieldContactListener* m_contactListener;
    eng::TileMap* m_tileMap;
    eng::ParticleSystemQuad* m_waves;
    ZStepInterpolation m_interpolation;
    float m_hudHeight = 0.f;
};
