// The view on which a race is sailed, as the zoom layer and the floating objects see it: the camera
// that follows the boat, field points relative to the screen centre, and the boat's rudder.
#pragma once

#include "engine/Layer.h"
#include "engine/Types.h"

class ZZoomableLayer : public eng::Layer {
public:
    ~ZZoomableLayer() override;

    // Moves the view after the boat; called on every race tick.
    virtual void updateZoomPoint() = 0;
    // The layer position of the point that lies `offset` away from the centre of the screen.
    virtual eng::Vec2 translateOfZoomPoint(eng::Vec2 offset) = 0;
    // The boat's rudder command (0 centres the rudder).
    virtual void setBoatRotation(float command) = 0;
    // The boat body's angle, radians.
    virtual float getPlayerBoatAngle() = 0;
    // The square the boat's pictures cover on the screen whichever way it points, window units; empty
    // for a view without a boat.
    virtual eng::Rect playerBoatOnScreen() { return eng::Rect(); }
};
