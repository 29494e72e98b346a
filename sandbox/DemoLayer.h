// The engine demo: a sea map, a boat from a sprite sheet that follows the finger, labels, a menu that
// reacts, and actions running. It doubles as a manual test of the engine until the game's scenes exist.
#pragma once

#include "engine/Layer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class DemoLayer : public eng::Layer {
public:
    static DemoLayer* create();
    bool init() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    // The back key (Escape on the desktop) quits, as it does in the game.
    void keyBackClicked() override;

private:
    void addSea();
    void addBoat();
    void addTitle();
    void addMenu();
    void onSpin(eng::Ref* sender);
    void onPulse(eng::Ref* sender);
    void tick(float dt);
    void steerBoatTowards(const eng::Vec2& target);

    eng::Sprite* m_boat = nullptr;
    eng::Label* m_clockLabel = nullptr;
    eng::Label* m_statusLabel = nullptr;
    float m_elapsed = 0.f;
    int m_taps = 0;
};
