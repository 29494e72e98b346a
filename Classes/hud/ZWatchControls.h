// The controls of a watched replay, along the bottom of the window: a back button at the bottom left,
// the replay's title in the middle, and the speeds "1×", "2×", "4×" at the bottom right, the one
// sailed in yellow. (The race's pause button, at the top right, pauses and plays.) It calls its owner
// back; it knows nothing of the race. Needs the common graphics sheet.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Layer.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class MenuItemLabel;
}  // namespace eng

class ZWatchControls : public eng::Layer {
public:
    static constexpr std::array<int, 3> kSpeeds{1, 2, 4};
    static constexpr float kSpeedGap = 40.f;

    // `speedChosen` gets the speed pressed, `back` the back button's press.
    static ZWatchControls* create(const std::string& title, std::function<void(int)> speedChosen,
                                  std::function<void()> back) {
        return eng::createAndInit(new ZWatchControls(), title, std::move(speedChosen), std::move(back));
    }
    bool init(const std::string& title, std::function<void(int)> speedChosen, std::function<void()> back);

    // Places everything along the window's bottom edge; again whenever the window changes size.
    void layOut();
    // Shows `speed` as the one sailed.
    void showSpeed(int speed);

    eng::MenuItemLabel* speedButton(int speed) const;
    eng::MenuItem* backButton() const { return m_backButton; }
    eng::Label* titleLabel() const { return m_title; }

private:
    ZWatchControls() = default;
    void speedPressed(eng::Ref* sender);
    void backPressed(eng::Ref* sender);

    std::function<void(int)> m_speedChosen;
    std::function<void()> m_back;
    std::array<eng::MenuItemLabel*, kSpeeds.size()> m_speedButtons{};  // children of m_speedMenu
    eng::Menu* m_speedMenu = nullptr;                                  // child
    eng::Menu* m_backMenu = nullptr;                                   // child
    eng::MenuItem* m_backButton = nullptr;                             // child of m_backMenu
    eng::Label* m_title = nullptr;                                     // child
};
