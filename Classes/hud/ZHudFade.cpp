#include "hud/ZHudFade.h"

#include <algorithm>
#include <cmath>

bool ZHudFade::init(std::function<bool()> covered) {
    if (!eng::Node::init()) {
        return false;
    }
    m_covered = std::move(covered);
    return true;
}

void ZHudFade::onEnter() {
    eng::Node::onEnter();
    scheduleUpdate();
}

void ZHudFade::addPart(eng::Node* part) {
    m_parts.emplace_back(part, part->getOpacity());
    holdChildren(part);
}

void ZHudFade::holdChildren(eng::Node* node) {
    // A see-through fill (the minimap's) would hand its own transparency down to what it holds: its
    // children are faded as parts of their own instead.
    const bool seeThrough = node->getOpacity() < 255;
    node->setCascadeOpacityEnabled(!seeThrough);
    for (eng::Node* child : node->getChildren()) {
        if (seeThrough) {
            addPart(child);
        } else {
            holdChildren(child);
        }
    }
}

void ZHudFade::update(float dt) {
    const float step = 255.f * dt / kFadeSeconds;
    const float target = m_covered() ? 0.f : 255.f;
    const float now = static_cast<float>(m_opacity);
    const float next = target < now ? std::max(target, now - step) : std::min(target, now + step);
    const auto rounded = static_cast<uint8_t>(std::lround(next));
    // Covered at once: the first dialog over the race does not slide in, and the HUD must not show
    // through it for a moment.
    m_opacity = target == 0.f ? 0 : rounded;
    apply();
}

void ZHudFade::apply() {
    for (const auto& [part, own] : m_parts) {
        part->setOpacity(static_cast<uint8_t>(own * m_opacity / 255));
    }
}
