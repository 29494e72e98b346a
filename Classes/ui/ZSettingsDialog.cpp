/*
 * Builds the settings page from one table, whose rows pair a setting's name and choice texts with
 * functions that read and write it. Entering the stage lays out a row per entry and records its
 * buttons and mark; a press finds its button in that record, stores the choice and moves the mark.
 * The lists of marks are indexed by row number, so rows have to be added in table order, and
 * leaving the stage empties them.
 */
#include "ui/ZSettingsDialog.h"

#include <algorithm>
#include <cstring>

#include "app/ZPlayerSettings.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "ui/ZColors.h"
#include "ui/ZFonts.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

// The height is split into twelve rows: at a height of 720 a row is 60, the title sits at 600 and
// the first setting at 504.
constexpr float kRowDivisor = 12.f;
constexpr float kTitleRows = 2.f;
// The first setting's row lies this many rows below the top; the last one this far above the back
// button, and the rows share the height between evenly.
constexpr float kFirstSettingRows = 3.6f;
constexpr float kRowsAboveBackButton = 0.9f;
// Shares of the width: where the names start and where the first choice starts.
constexpr float kNameShare = 0.16f;
constexpr float kChoicesShare = 0.42f;
// Has to stay wider than the mark's padding, or the mark would reach under the next button's text:
// 56 less 18 leaves 38 clear.
constexpr float kChoiceGap = 56.f;
// The mark behind the chosen button reaches this far beyond its text's ends, and is as tall as this
// share of the button's font size: clear of the rows above and below on a short window too.
constexpr float kMarkPaddingX = 18.f;
constexpr float kMarkHeightShare = 1.1f;

// Plain function pointers, so the lambdas in the table cannot capture anything. Both work in
// indices into `choices`.
struct SettingRow {
    const char* name;
    std::vector<const char*> choices;  // in the order of the setting's values
    int (*chosen)();
    void (*choose)(int index);
};

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. For the helm and the sailing aid the index is the enumerator's value cast to int, so
// their choices must stand in the enumerators' order; for music and sounds index 0 is on.
const std::vector<SettingRow>& settingRows() {
    using S = ZPlayerSettings;
    static const std::vector<SettingRow> rows = {
        {ZSettingsDialog::kMusic,
         {S::text(true), S::text(false)},
         [] { return S::musicOn() ? 0 : 1; },
         [](int index) { S::setMusicOn(index == 0); }},
        {ZSettingsDialog::kSounds,
         {S::text(true), S::text(false)},
         [] { return S::soundsOn() ? 0 : 1; },
         [](int index) { S::setSoundsOn(index == 0); }},
        {ZSettingsDialog::kHelm,
         {S::text(ZHelmSense::Tiller), S::text(ZHelmSense::Wheel)},
         [] { return static_cast<int>(S::helmSense()); },
         [](int index) { S::setHelmSense(static_cast<ZHelmSense>(index)); }},
        {ZSettingsDialog::kSailingAid,
         {S::text(ZSailingAidChoice::Automatic), S::text(ZSailingAidChoice::On),
          S::text(ZSailingAidChoice::Off)},
         [] { return static_cast<int>(S::sailingAid()); },
         [](int index) { S::setSailingAid(static_cast<ZSailingAidChoice>(index)); }},
    };
    return rows;
}

}  // namespace

void ZSettingsDialog::onEnter() {
    ZAbstractDialog::onEnter();
    const float row = height() / kRowDivisor;
    eng::Label* title = ZLabels::greatMessageLabel(kTitle);
    title->setPosition(width() / 2, height() - kTitleRows * row);
    addChild(title);

    eng::MenuItemImage* back = ZMenus::createBackMenuItem();
    back->setCallback(eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog));
    addBottomLeftMenuItem(back);

    // Read from the button's parent, so the button must already have been added to the dialog.
    const float backTop =
        back->getParent()->getPosition().y + back->getContentSize().height * back->getScaleY() / 2;
    const float firstY = height() - kFirstSettingRows * row;
    // The minimum keeps the last row from landing above the first in a short window.
    const float lastY = std::min(firstY, backTop + kRowsAboveBackButton * row);
    const size_t count = settingRows().size();
    for (size_t setting = 0; setting < count; ++setting) {
        // Rows are spread by linear steps: four rows from 504 down to 204 lie at 504, 404, 304 and
        // 204. The division needs at least two settings in the table.
        addRow(setting, firstY - (firstY - lastY) * float(setting) / float(count - 1));
    }
}

// The lists hold plain pointers to nodes that onEnter makes afresh. Were they not emptied, a
// second entry would append to them and row 0 would still find the old mark.
void ZSettingsDialog::onExit() {
    ZAbstractDialog::onExit();
    m_choices.clear();
    m_marks.clear();
    m_marked.clear();
}

void ZSettingsDialog::addRow(size_t setting, float y) {
    const SettingRow& row = settingRows()[setting];
    eng::Label* name = ZLabels::greatMessageLabel(row.name);
    name->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    name->setPosition(width() * kNameShare, y);
    addChild(name);

    // Behind the buttons, so it is added first.
    eng::ColorLayer* mark = eng::ColorLayer::create(ZColors::SEA_BLUE4);
    addChild(mark);
    m_marks.push_back(mark);
    // No choice is marked yet; markChosen at the end of this method fills it in.
    m_marked.push_back(-1);

    std::vector<eng::MenuItem*> buttons;
    float x = width() * kChoicesShare;
    for (size_t index = 0; index < row.choices.size(); ++index) {
        eng::MenuItemLabel* button =
            eng::MenuItemLabel::create(ZLabels::buttonLabel(row.choices[index]),
                                       eng::makeCallback(this, &ZSettingsDialog::choicePressed));
        const float buttonWidth = button->getContentSize().width;
        // `x` is the button's left edge while the position is its centre: at x 400 a button 80
        // wide is centred at 440, and the next starts at 536.
        button->setPosition(x + buttonWidth / 2, y);
        x += buttonWidth + kChoiceGap;
        buttons.push_back(button);
        m_choices.push_back(Choice{setting, static_cast<int>(index), button});
    }
    eng::Menu* menu = eng::Menu::createWithArray(buttons);
    // With the menu at the origin, button positions are also dialog positions, which markChosen
    // needs to place the mark, a child of the dialog.
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    markChosen(setting);
}

// Reads the choice back from the settings instead of taking it from the caller, so the row shows
// what is stored.
void ZSettingsDialog::markChosen(size_t setting) {
    const int chosen = settingRows()[setting].chosen();
    m_marked[setting] = chosen;
    for (const Choice& choice : m_choices) {
        // The list holds the buttons of all rows together.
        if (choice.setting != setting) continue;
        const bool isChosen = choice.index == chosen;
        choice.button->getLabel()->setColor(isChosen ? eng::Color3B{255, 255, 255} : ZColors::YELLOW3);
        if (!isChosen) continue;
        const eng::Size size = choice.button->getContentSize();
        const eng::Vec2 centre = choice.button->getPosition();
        eng::ColorLayer* mark = m_marks[setting];
        const float markHeight = ZFonts::buttonFontSize() * kMarkHeightShare;
        // The mark is placed by its lower left corner: behind a button 80 wide centred at 440 it
        // is 116 wide and starts at 382.
        mark->setContentSize(eng::Size(size.width + 2 * kMarkPaddingX, markHeight));
        mark->setPosition(centre.x - size.width / 2 - kMarkPaddingX, centre.y - markHeight / 2);
    }
}

void ZSettingsDialog::choicePressed(eng::Ref* sender) {
    const auto found = std::find_if(m_choices.begin(), m_choices.end(),
                                    [sender](const Choice& choice) { return choice.button == sender; });
    // A sender that is none of the recorded buttons changes nothing.
    if (found == m_choices.end()) return;
    // Stored before marking, because markChosen reads the setting again.
    settingRows()[found->setting].choose(found->index);
    markChosen(found->setting);
}

std::vector<const char*> ZSettingsDialog::settingNames() {
    std::vector<const char*> names;
    for (const SettingRow& row : settingRows()) names.push_back(row.name);
    return names;
}

// Names are compared by their text, not their address; an unknown name gives an empty list.
std::vector<const char*> ZSettingsDialog::choicesOf(const char* setting) {
    for (const SettingRow& row : settingRows()) {
        if (std::strcmp(row.name, setting) == 0) return row.choices;
    }
    return {};
}

// Searches the recorded buttons, so it finds none while the dialog is off the stage.
eng::MenuItemLabel* ZSettingsDialog::choiceButton(const char* setting, const char* choice) const {
    for (const Choice& c : m_choices) {
        const SettingRow& row = settingRows()[c.setting];
        if (std::strcmp(row.name, setting) == 0 && std::strcmp(row.choices[size_t(c.index)], choice) == 0) {
            return c.button;
        }
    }
    return nullptr;
}

// Tells what was last marked, not what the setting holds now, so the two differ if the setting is
// changed elsewhere while the dialog is open.
const char* ZSettingsDialog::markedChoice(const char* setting) const {
    for (size_t index = 0; index < m_marked.size(); ++index) {
        const SettingRow& row = settingRows()[index];
        if (std::strcmp(row.name, setting) == 0 && m_marked[index] >= 0) {
            return row.choices[size_t(m_marked[index])];
        }
    }
    return nullptr;
}
