// The race HUD under a dialog: the race information, the pointer, the helm and the sailing aid fade out
// as soon as a dialog covers the race and come back as it leaves, so no line of the HUD shows through a
// dialog's text and the pause button does not shine while it does nothing. A node of the race scene
// that ticks on every frame (the scene's own tick stops while the race is paused); the HUD's parts are
// not owned.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Node.h"

class ZHudFade : public eng::Node {
public:
    static constexpr float kFadeSeconds = 0.25f;

    // `covered` tells whether a dialog covers the race.
    static ZHudFade* create(std::function<bool()> covered) {
        return eng::createAndInit(new ZHudFade(), std::move(covered));
    }
    bool init(std::function<bool()> covered);

    // Fades `part` and everything below it with the HUD, each keeping its own opacity within the fade.
    void addPart(eng::Node* part);
    // Towards hidden while a dialog is open, towards shown otherwise.
    void update(float dt) override;
    void onEnter() override;

    // 0 (hidden) to 255 (shown).
    uint8_t opacity() const { return m_opacity; }

private:
    ZHudFade() = default;
    // `node` is faded, as a part or through a parent that hands its opacity down: so is what it holds.
    void holdChildren(eng::Node* node);
    void apply();

    std::function<bool()> m_covered;
    // The nodes whose opacity the fade sets, each with its own opacity.
    std::vector<std::pair<eng::Node*, uint8_t>> m_parts;
    uint8_t m_opacity = 255;
};
