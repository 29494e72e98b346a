// The controls of a watched replay, along the bottom of the window: a back button at the bottom left,
// the replay's title beside it, and at the bottom right "Export" (the replay as a file) and the speeds
// "1×", "2×", "4×", the one sailed in yellow; what an export did shows for a while above them. (The race's
// pause button, at the top right, pauses and plays.) It calls its owner back; it knows nothing of the race.
// Needs the common graphics sheet.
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
    // A note (what an export did) shows this long.
    static constexpr float kNoteSeconds = 5.f;

    struct Actions {
        std::function<void(int)> speedChosen;  // the speed pressed
        std::function<void()> exportAsked;
        std::function<void()> back;
    };

    static ZWatchControls* create(const std::string& title, Actions actions) {
        return eng::createAndInit(new ZWatchControls(), title, std::move(actions));
    }
    bool init(const std::string& title, Actions actions);

    // Places everything along the window's bottom edge; again whenever the window changes size.
    void layOut();
    // Shows `speed` as the one sailed.
    void showSpeed(int speed);
    // Shows `note` above the row for kNoteSeconds, green, or orange unless `good`.
    void showNote(const std::string& note, bool good);

    eng::MenuItemLabel* speedButton(int speed) const;
    eng::MenuItem* backButton() const { return m_backButton; }
    eng::MenuItemLabel* exportButton() const { return m_exportButton; }
    eng::Label* titleLabel() const { return m_title; }
    // Shown only while a note is.
    eng::Label* noteLabel() const { return m_note; }

private:
    ZWatchControls() = default;
    void speedPressed(eng::Ref* sender);
    void exportPressed(eng::Ref* sender);
    void backPressed(eng::Ref* sender);
    void fitNote();
    // The title's line: scaled down to the room between the back button and the buttons on the right.
    void fitTitle();
    // The width of the speeds, and of every button on the right, gaps included.
    float speedsWidth() const;
    float rowWidth() const;

    Actions m_actions;
    eng::MenuItemLabel* m_exportButton = nullptr;                      // child of m_exportMenu
    std::array<eng::MenuItemLabel*, kSpeeds.size()> m_speedButtons{};  // children of m_speedMenu
    eng::Menu* m_speedMenu = nullptr;                                  // child
    eng::Menu* m_exportMenu = nullptr;                                 // child
    eng::Menu* m_backMenu = nullptr;                                   // child
    eng::MenuItem* m_backButton = nullptr;                             // child of m_backMenu
    eng::Label* m_title = nullptr;                                     // child
    eng::Label* m_note = nullptr;                                      // child
};
