// Frame animations keep their frames alive while any action plays them.
#include "engine/Animation.h"

#include <algorithm>

#include "engine/SpriteFrame.h"

namespace eng {

Animation::Animation(const std::vector<SpriteFrame*>& frames, float delayPerFrame)
    : m_delayPerFrame(std::max(delayPerFrame, 0.f)) {
    for (SpriteFrame* frame : frames) {
        if (frame) m_frames.emplace_back(frame);
    }
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    auto* animation = new Animation(frames, delayPerFrame);
    animation->autorelease();
    return animation;
}

}  // namespace eng
