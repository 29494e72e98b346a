// The player's settings, opened from the home dialog: one row per setting (music, sounds, the helm's
// sense, the sailing aid), each a name and its choices as buttons, the chosen one marked. A tap on a
// choice applies it at once and keeps it (ZPlayerSettings); the back button returns to the home dialog.
// Depends on ZPlayerSettings and the UI kit; the common graphics sheet must be loaded (back button).
#pragma once

#include <vector>

#include "ui/ZAbstractDialog.h"

namespace eng {
class ColorLayer;
class MenuItemLabel;
}  // namespace eng

class ZSettingsDialog : public ZAbstractDialog {
public:
    static constexpr const char* kTitle = "Settings";
    static constexpr const char* kMusic = "Music";
    static constexpr const char* kSounds = "Sounds";
    static constexpr const char* kHelm = "Helm";
    static constexpr const char* kSailingAid = "Sailing aid";

    static ZSettingsDialog* create(ZAbstractSceneLayer* scene) {
        return eng::createAndInit(new ZSettingsDialog(), scene);
    }

    void onEnter() override;
    void onExit() override;

    // The names of the settings, in the order of their rows, and the choices of each.
    static std::vector<const char*> settingNames();
    static std::vector<const char*> choicesOf(const char* setting);

    // The button of `choice` ("Off", "Wheel", …) in the row of `setting` (kMusic, …), or null.
    eng::MenuItemLabel* choiceButton(const char* setting, const char* choice) const;
    // The choice the row of `setting` marks as chosen, or null without such a row.
    const char* markedChoice(const char* setting) const;

    // The call-back of every choice; `sender` is the pressed button.
    void choicePressed(eng::Ref* sender);

private:
    struct Choice {
        size_t setting;  // index of the row
        int index;       // of the choice in its row
        eng::MenuItemLabel* button;
    };

    ZSettingsDialog() = default;
    void addRow(size_t setting, float y);
    // Colours the chosen button of the row and puts the mark behind it.
    void markChosen(size_t setting);

    std::vector<Choice> m_choices;          // buttons held by their menus, while on the stage
    std::vector<eng::ColorLayer*> m_marks;  // one per row, children, while on the stage
    std::vector<int> m_marked;              // per row, the index of the choice marked
};
