// The ghost of the player's best run drawn on the sailing field: the hull and the sail pictures of the
// player's boat, pale and translucent, placed as a ghost sample says. It has no body: it touches
// nothing. Needs the frames of "SailBoatImages.plist" and the "Boat" and "Sail" physics shapes'
// anchors, which the race scene loads.
#pragma once

#include "engine/Node.h"

namespace eng {
class Sprite;
}

struct ZGhostSample;

class ZGhostBoat : public eng::Node {
public:
    static constexpr uint8_t kOpacity = 110;
    static constexpr eng::Color3B kTint{200, 225, 255};

    static ZGhostBoat* create() { return eng::createAndInit(new ZGhostBoat()); }
    bool init() override;

    // Puts the boat where `sample` has it (field points) and shows its sail picture.
    void showSample(const ZGhostSample& sample);

    eng::Sprite* hull() const { return m_hull; }
    eng::Sprite* sail() const { return m_sail; }

private:
    ZGhostBoat() = default;

    eng::Sprite* m_hull = nullptr;  // child
    eng::Sprite* m_sail = nullptr;  // child
    int m_sailFrame = -1;
};
