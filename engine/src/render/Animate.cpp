// The frame-animation action: the fraction of the run picks the frame.
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace eng {

Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), m_animation(animation) {
    m_animation->retain();
}

Animate::~Animate() {
    m_animation->release();
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logWarning(LogCategory::Engine, "Animate: no animation to play");
        return nullptr;
    }
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    m_shownIndex = -1;
    if (!m_sprite) logWarning(LogCategory::Engine, "Animate: frame animations play on sprites only");
}

void Animate::update(float t) {
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty()) return;
    const int count = int(frames.size());
    // A hair of tolerance: a frame boundary reached by summed frame times may fall just short.
    const int index = std::clamp(int(std::floor(t * float(count) + 1e-4f)), 0, count - 1);
    if (index == m_shownIndex) return;
    m_shownIndex = index;
    m_sprite->setSpriteFrame(frames[size_t(index)].get());
}

}  // namespace eng
