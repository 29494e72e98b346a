/*
 * Keeps two poses for each moving node and blends them by the frame's fraction. Each race step
 * calls stepped(), which shifts the current poses to previous and reads new ones from the nodes;
 * each frame then sets the fraction. Emitters are placed by a call of their own, while the other
 * nodes are moved by applyForDrawing() and must be put back by restoreAfterDrawing() before
 * anything reads their simulated poses again.
 */
#include "simulation/ZStepInterpolation.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace {

ZStepInterpolation::Pose poseOf(const eng::Node* node) {
    return ZStepInterpolation::Pose{node->getPosition(), node->getRotation()};
}

eng::Vec2 lerp(eng::Vec2 from, eng::Vec2 to, float fraction) {
    return eng::Vec2(from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction);
}

}  // namespace

// Builds the new list beside the old one, because find() still needs the old tracks for the
// previous poses. Replacing the list at the end drops the references to nodes that are no longer
// listed.
void ZStepInterpolation::stepped(const std::vector<Moving>& nodes, eng::Vec2 camera) {
    std::vector<Track> tracks;
    tracks.reserve(nodes.size());
    for (const Moving& moving : nodes) {
        const Pose now = poseOf(moving.node);
        const Track* before = find(moving.node);
        tracks.push_back(
            Track{moving.node, moving.turns, moving.emitter, before ? before->current : now, now});
    }
    m_tracks = std::move(tracks);
    // The first call has no earlier camera, so both ends are the same and the view starts at rest.
    m_previousCamera = m_hasCamera ? m_camera : camera;
    m_camera = camera;
    m_hasCamera = true;
}

void ZStepInterpolation::setFraction(float fraction) {
    m_fraction = std::clamp(fraction, 0.f, 1.f);
}

const ZStepInterpolation::Track* ZStepInterpolation::find(const eng::Node* node) const {
    for (const Track& track : m_tracks) {
        if (track.node.get() == node) {
            return &track;
        }
    }
    return nullptr;
}

// Blends by the shared fraction, so all nodes and the camera are drawn at the same moment.
ZStepInterpolation::Pose ZStepInterpolation::drawn(const Track& track) const {
    return between(track.previous, track.current, m_fraction);
}

ZStepInterpolation::Pose ZStepInterpolation::drawnPose(const eng::Node* node) const {
    const Track* track = find(node);
    return track ? drawn(*track) : poseOf(node);
}

eng::Vec2 ZStepInterpolation::drawnCamera() const {
    return lerp(m_previousCamera, m_camera, m_fraction);
}

ZStepInterpolation::Pose ZStepInterpolation::between(const Pose& from, const Pose& to, float fraction) {
    // fmod keeps the sign and leaves less than a full turn. From 350° to 10° the difference is
    // −340°, corrected to +20°, so halfway is 360° rather than 180°.
    float turn = std::fmod(to.rotation - from.rotation, 360.f);
    if (turn > 180.f) {
        turn -= 360.f;
    } else if (turn < -180.f) {
        turn += 360.f;
    }
    // The last step's own pose exactly at its end, with no rounding of the turn in between.
    const float rotation = fraction >= 1.f ? to.rotation : from.rotation + turn * fraction;
    return Pose{lerp(from.position, to.position, fraction), rotation};
}

void ZStepInterpolation::put(eng::Node* node, const Pose& pose, bool turns) {
    node->setPosition(pose.position);
    // A node whose rotation belongs to an animation keeps it; writing the step's angle would undo
    // the animation's progress.
    if (turns) {
        node->setRotation(pose.rotation);
    }
}

void ZStepInterpolation::placeEmitters() {
    for (const Track& track : m_tracks) {
        if (track.emitter) {
            put(track.node.get(), drawn(track), track.turns);
        }
    }
}

void ZStepInterpolation::applyForDrawing() {
    for (const Track& track : m_tracks) {
        if (!track.emitter) {
            put(track.node.get(), drawn(track), track.turns);
        }
    }
}

void ZStepInterpolation::restoreAfterDrawing() {
    for (const Track& track : m_tracks) {
        if (!track.emitter) {
            put(track.node.get(), track.current, track.turns);
        }
    }
}
