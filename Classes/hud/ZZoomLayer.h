// The race's input and view layer. It holds the sailing field (through its camera interface) and the
// helm indicator, turns the horizontal drag of a finger anywhere on the screen into the boat's rudder
// command and the helm's deflection, and on every race tick lets the field move its view after the
// boat. It takes every touch that no menu or dialog took before it. The player's helm sense says which
// way a drag turns the boat: as a tiller (drag right, bow to the left) or as a wheel (drag right, bow
// to the right); the helm indicator turns with the finger either way.
#pragma once

#include "app/ZPlayerSettings.h"
#include "engine/Layer.h"
#include "engine/Types.h"

class ZRudderLayer;
class ZZoomableLayer;

class ZZoomLayer : public eng::Layer {
public:
    // Drag distance (window units) at which the command and the helm stop growing.
    static constexpr float kMaxDrag = 200.f;
    // Drag units per unit of rudder command; the helm turns four times as far, in degrees.
    static constexpr float kDragPerCommand = 20.f;
    static constexpr float kHelmDegreesPerCommand = 4.f;

    // Takes `field` as its first child, under the engine's reference counting.
    static ZZoomLayer* create(ZZoomableLayer* field, ZHelmSense helm);
    bool init(ZZoomableLayer* field, ZHelmSense helm);

    // The race tick: the field's view follows the boat. `dt` is not used.
    void update(float dt) override;

    // Priority 0, swallowing: after menus, dialogs and the pause button.
    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    // A touch the platform takes away must not leave the rudder over: it counts as lifted.
    void touchCancelled(eng::Touch* touch) override;

    ZRudderLayer* rudderLayer() const { return m_rudderLayer; }
    ZHelmSense helmSense() const { return m_helm; }
    // How far right of where it came down (window units, negative: left) a finger drags to give the
    // rudder `command`, in this layer's helm sense.
    float dragFor(float command) const;

private:
    ZZoomLayer() = default;
    void disposeSailingFieldNode(eng::Size window);
    void centreRudder();

    ZZoomableLayer* m_zoomableLayer = nullptr;  // child
    eng::Vec2 m_touchBeganLocation;             // window units, of the latest touch that began
    ZRudderLayer* m_rudderLayer = nullptr;      // child
    ZHelmSense m_helm = ZHelmSense::Tiller;
};
