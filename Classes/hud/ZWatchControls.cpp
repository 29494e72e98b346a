/*
 * Builds the row from three separate menus and two labels, then places them by their measured
 * sizes. init creates every child before it calls layOut, which reads the buttons' bounding boxes.
 * A press on a speed recolours the buttons and then calls the owner; showSpeed recolours without
 * calling back, so the owner can use it freely. The export's result comes back from the owner
 * through showNote.
 */
#include "hud/ZWatchControls.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/SceneManager.h"
#include "ui/ZColors.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {
// Also the unit of the gaps in the row: fitTitle's six margins must stay in step with the places
// layOut gives.
constexpr float kMargin = 12.f;
// The title's and the speeds' not sailed.
constexpr eng::Color3B kOtherSpeedColour{255, 255, 255};
}  // namespace

bool ZWatchControls::init(const std::string& title, Actions actions) {
    if (!eng::Layer::init()) {
        return false;
    }
    m_actions = std::move(actions);
    setTouchEnabled(false);
    m_exportButton = eng::MenuItemLabel::create(ZLabels::buttonLabel("Export"),
                                                eng::makeCallback(this, &ZWatchControls::exportPressed));
    // White as the speeds not sailed: yellow says which speed it is.
    m_exportButton->getLabel()->setColor(kOtherSpeedColour);
    ZLabels::addHudShadow(m_exportButton->getLabel());
    m_exportMenu = eng::Menu::create({m_exportButton});
    addChild(m_exportMenu);
    std::vector<eng::MenuItem*> speeds;
    // Button i belongs to kSpeeds[i]; showSpeed, speedButton and speedPressed rely on that order.
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        const std::string text = std::to_string(kSpeeds[i]) + "\u00d7";
        m_speedButtons[i] = eng::MenuItemLabel::create(
            ZLabels::buttonLabel(text.c_str()), eng::makeCallback(this, &ZWatchControls::speedPressed));
        ZLabels::addHudShadow(m_speedButtons[i]->getLabel());
        speeds.push_back(m_speedButtons[i]);
    }
    m_speedMenu = eng::Menu::createWithArray(speeds);
    // The items spread evenly about the menu's own position, so layOut places the menu by the
    // middle of their width. speedsWidth must count the same gap.
    m_speedMenu->alignItemsHorizontallyWithPadding(kSpeedGap);
    addChild(m_speedMenu);
    m_backButton = ZMenus::createBackMenuItem();
    m_backButton->setCallback(eng::makeCallback(this, &ZWatchControls::backPressed));
    m_backMenu = eng::Menu::create({m_backButton});
    addChild(m_backMenu);
    m_title = ZLabels::hudLabelLeftAligned(title.c_str());
    addChild(m_title);
    m_note = ZLabels::hudLabelLeftAligned("");
    // Anchored at the middle of its lower edge, the note stays centred and on its line when
    // fitNote scales it.
    m_note->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    m_note->setVisible(false);
    addChild(m_note);
    showSpeed(kSpeeds.front());
    layOut();
    return true;
}

void ZWatchControls::layOut() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const eng::Size back = m_backButton->boundingBox().size;
    m_backMenu->setPosition(eng::Vec2(kMargin + back.width / 2, kMargin + back.height / 2));
    // The speeds end a margin from the right edge, "Export" two gaps before them, all centred on the
    // back button's height.
    const float middle = kMargin + back.height / 2;
    const float speeds = speedsWidth();
    // With speeds 200 wide in a window of 1000 the centre is 1000 - 12 - 100 = 888, and they begin
    // at 788. An "Export" 100 wide is then centred at 1000 - 12 - 200 - 80 - 50 = 658 and ends at
    // 708, two gaps of 40 before them.
    m_speedMenu->setPosition(eng::Vec2(window.width - kMargin - speeds / 2, middle));
    const float exportWidth = m_exportButton->boundingBox().size.width;
    m_exportMenu->setPosition(
        eng::Vec2(window.width - kMargin - speeds - 2 * kSpeedGap - exportWidth / 2, middle));
    // The title between the two, left-aligned after the back button.
    m_title->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    m_title->setPosition(eng::Vec2(3 * kMargin + back.width, kMargin + back.height / 2));
    fitTitle();
    // The note above the row, across the window: a file's path is long.
    m_note->setPosition(eng::Vec2(window.width / 2, 2 * kMargin + back.height));
    fitNote();
}

float ZWatchControls::speedsWidth() const {
    float width = kSpeedGap * static_cast<float>(kSpeeds.size() - 1);
    for (const eng::MenuItemLabel* button : m_speedButtons) width += button->boundingBox().size.width;
    return width;
}

float ZWatchControls::rowWidth() const {
    return speedsWidth() + 2 * kSpeedGap + m_exportButton->boundingBox().size.width;
}

void ZWatchControls::fitTitle() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    // The six margins: one left of the back button, two after it, two before "Export" and one at
    // the right edge. With a back button 60 wide and a row of 380, a window of 1000 leaves 488.
    const float room = window.width - rowWidth() - m_backButton->boundingBox().size.width - 6 * kMargin;
    const float titleWidth = m_title->getContentSize().width;
    // The content size leaves the scale out, so fitting again does not shrink the title twice. A
    // title 610 wide in a room of 488 gets 0.8.
    m_title->setScale(titleWidth > room && titleWidth > 0.f ? room / titleWidth : 1.f);
}

void ZWatchControls::fitNote() {
    const float room = eng::SceneManager::instance().getWinSize().width - 2 * kMargin;
    const float noteWidth = m_note->getContentSize().width;
    // A short note after a long one goes back to full size here.
    m_note->setScale(noteWidth > room && noteWidth > 0.f ? room / noteWidth : 1.f);
}

void ZWatchControls::showNote(const std::string& note, bool good) {
    // An earlier note's timer must go first: a note shown 3 seconds after another would otherwise
    // be hidden after 2.
    m_note->stopAllActions();
    m_note->setString(note);
    m_note->setColor(good ? ZColors::GREEN3 : ZColors::ORANGE3);
    m_note->setVisible(true);
    // After setString, since the new text's width is what is measured.
    fitNote();
    m_note->runAction(eng::Sequence::create({eng::DelayTime::create(kNoteSeconds), eng::Hide::create()}));
}

void ZWatchControls::showSpeed(int speed) {
    // Repaints all the buttons, so the old choice loses its yellow; a speed not in kSpeeds leaves
    // them all white.
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        m_speedButtons[i]->getLabel()->setColor(kSpeeds[i] == speed ? ZColors::YELLOW3 : kOtherSpeedColour);
    }
}

eng::MenuItemLabel* ZWatchControls::speedButton(int speed) const {
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        if (kSpeeds[i] == speed) return m_speedButtons[i];
    }
    // Not one of kSpeeds, 3 for example: the caller must be ready for null.
    return nullptr;
}

void ZWatchControls::speedPressed(eng::Ref* sender) {
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        if (sender == m_speedButtons[i]) {
            showSpeed(kSpeeds[i]);
            // Called after the recolouring, so a showSpeed made by the owner in the callback has
            // the last word. Each action may be left empty; calling an empty std::function would
            // throw.
            if (m_actions.speedChosen) m_actions.speedChosen(kSpeeds[i]);
        }
    }
}

void ZWatchControls::exportPressed(eng::Ref*) {
    if (m_actions.exportAsked) m_actions.exportAsked();
}

void ZWatchControls::backPressed(eng::Ref*) {
    if (m_actions.back) m_actions.back();
}
