// A frame animation: sprite frames shown one after another, each for the same delay.
#pragma once

#include <vector>

#include "engine/Ref.h"

namespace eng {

class SpriteFrame;

class Animation : public Ref {
public:
    // Null frames are left out. `delayPerFrame` is in seconds (negative counts as 0).
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerFrame() const { return m_delayPerFrame; }
    // Seconds to show every frame once.
    float getDuration() const { return m_delayPerFrame * float(m_frames.size()); }

private:
    Animation(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delayPerFrame;
};

}  // namespace eng
