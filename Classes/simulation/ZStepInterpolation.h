// The field drawn between its last two race steps. The race steps 25 times a second and frames come
// 30 to 144 times a second, so every frame draws the moving nodes of the field (boat, sail, buoys,
// floating objects, ghost, wake emitters) and the camera at the fraction of a step that the frame's
// time lies past the last step, between the poses they had after the step before and after the last
// one. The simulation's own poses stay on the nodes: drawn poses are put on them only while the field
// draws, except on emitters, which give birth to particles between frames and keep their drawn place
// until the next step writes theirs again.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {
class Node;
}

class ZStepInterpolation {
public:
    struct Pose {
        eng::Vec2 position;
        float rotation = 0.f;  // degrees
    };
    // A node the race steps move: whether its rotation is the step's too (not an animation's), and
    // whether it is an emitter that keeps its drawn pose between frames.
    struct Moving {
        eng::Node* node = nullptr;
        bool turns = true;
        bool emitter = false;
    };

    // After a race step: the poses the listed nodes have now become the current ones, and their poses
    // after the step before, the previous ones; a node new to the list starts still at its pose.
    // Nodes no longer listed are let go. `camera` is the view's position after the step.
    void stepped(const std::vector<Moving>& nodes, eng::Vec2 camera);
    // How far the frame lies past the last step, in steps (0 to 1).
    void setFraction(float fraction);
    float fraction() const { return m_fraction; }

    // The pose `node` is drawn at; its own pose when it is not moved by the steps.
    Pose drawnPose(const eng::Node* node) const;
    eng::Vec2 drawnCamera() const;
    // Puts the emitters at their drawn places until the next step.
    void placeEmitters();
    // Puts the other nodes at their drawn poses for drawing, and back at their simulated ones.
    void applyForDrawing();
    void restoreAfterDrawing();

    // Between two poses at `fraction`, turning the short way round.
    static Pose between(const Pose& from, const Pose& to, float fraction);

private:
    struct Track {
        eng::RefPtr<eng::Node> node;
        bool turns;
        bool emitter;
        Pose previous;
        Pose current;
    };
    const Track* find(const eng::Node* node) const;
    Pose drawn(const Track& track) const;
    static void put(eng::Node* node, const Pose& pose, bool turns);

    std::vector<Track> m_tracks;
    eng::Vec2 m_previousCamera;
    eng::Vec2 m_camera;
    bool m_hasCamera = false;
    float m_fraction = 0.f;
};
