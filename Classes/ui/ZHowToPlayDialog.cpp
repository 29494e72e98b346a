/*
 * Shows one tutorial page per dialog and hands the remaining pages to the next. init takes the
 * last entry of the list as its own page and keeps the rest, onEnter lays out the rules and
 * buttons, and nextDialog builds a new dialog from what is left. The race scene travels along as a
 * counted reference until startRace gives it to setNewScene; from then on this dialog's button
 * handlers return at once.
 */
#include "ui/ZHowToPlayDialog.h"

#include <algorithm>

#include "app/ZPlayerSettings.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZColors.h"
#include "ui/ZFonts.h"
#include "ui/ZLabels.h"
#include "ui/ZRaceScene.h"

namespace {

constexpr float kRowDivisor = 24.f;
constexpr int kTitleRow = 4;
constexpr int kFirstRuleRow = 9;
// The first rule is centred on row 9 and the second on row 16 of 24. A third would fall on row 23,
// down at the bottom where the buttons are.
constexpr int kRowsPerRule = 7;
// A picture keeps this share of its rule's rows free, so that pictures never touch on a short window.
constexpr float kPictureShareOfRule = 0.85f;
// Between a rule's sentence and its note.
constexpr float kNoteGap = 12.f;

// Which way the boat turns for a drag, in the helm's sense the player chose.
const char* helmNote() {
    return ZPlayerSettings::helmSense() == ZHelmSense::Wheel
               ? "Drag right and the boat turns right, as a wheel does."
               : "Drag right and the boat turns left, as a tiller does.";
}

}  // namespace

bool ZHowToPlayDialog::dialogMustBeShown() {
    // The default true answers for a store that does not have the key yet.
    return eng::SettingsStore::instance().getBoolForKey(kMustBeShownKey, true);
}

// Listed in reverse, since init takes pages from the back: the player sees the mission first, then
// the helm and the wind, then the divers and the bonus. The helm note is chosen when this list is
// built, so a later change of the setting does not alter pages already made.
ZHowToPlayDialog::Pages ZHowToPlayDialog::rulePages() {
    return {
        {{"Avoid penalty when you knock on scubas", "AvoidScubaDiver.png"},
         {"Collect time bonus", "GetStarfish.png"}},
        {{"Swipe the helm to change your sailing direction", "Swipe.png", helmNote()},
         {"Remember: your boat stops if you sail straight against the wind", "NotSailIntoTheWind.png"}},
        {{"Your mission is to complete the sailing course within the allowed time limit", "Target.png"},
         {"A course consists of one or more laps around a sequence of buoys. Next buoy to round in the "
          "course "
          "blinks red",
          "NextBuoy.png"}},
    };
}

ZHowToPlayDialog::ZHowToPlayDialog() = default;

ZHowToPlayDialog::~ZHowToPlayDialog() = default;

bool ZHowToPlayDialog::init(ZAbstractSceneLayer* scene, ZRaceScene* raceScene, const Pages& pages) {
    if (!ZAbstractDialog::init(scene)) {
        return false;
    }
    // The empty list has to be refused before back() and end() - 1 below, which are undefined on
    // an empty vector.
    if (!raceScene || pages.empty()) {
        eng::logError(eng::LogCategory::Game, "The tutorial needs a race scene and a page");
        return false;
    }
    m_raceScene = raceScene;
    m_page = pages.back();
    // With three pages, the first dialog shows the third entry and keeps two, the next shows the
    // second and keeps one, and the last keeps none.
    m_pages.assign(pages.begin(), pages.end() - 1);
    return true;
}

void ZHowToPlayDialog::onEnter() {
    ZAbstractDialog::onEnter();
    // Of the window the dialog enters: it may have changed size since the dialog was made.
    m_rowHeight = height() / kRowDivisor;
    eng::Label* title = ZLabels::greatMessageLabel("How to play");
    title->setPosition(width() / 2, height() - kTitleRow * m_rowHeight);
    addChild(title);
    int row = kFirstRuleRow;
    for (const ZHowToPlayRule& rule : m_page) {
        addRule(rule, height() - float(row) * m_rowHeight);
        row += kRowsPerRule;
    }
    addButtons();
    // Written on entering the page, not on finishing the tutorial, so a player who skips is not
    // shown it again unasked.
    eng::SettingsStore::instance().setBoolForKey(kMustBeShownKey, false);
}

void ZHowToPlayDialog::addRule(const ZHowToPlayRule& rule, float y) {
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(rule.frameName);
    // At a height of 720 a row is 30 and a rule has 210, which leaves 178.5 for the picture; one
    // 238 high is scaled to 0.75. Smaller pictures are not enlarged.
    const float room = kPictureShareOfRule * kRowsPerRule * m_rowHeight;
    const float pictureHeight = picture->getContentSize().height;
    if (pictureHeight > room) {
        picture->setScale(room / pictureHeight);
    }
    picture->setPosition(width() / 6, y);
    addChild(picture);

    eng::Label* sentence = ruleText(rule.sentence, ZFonts::messageFontSize());
    sentence->setPosition(width() * 3 / 5, y);
    addChild(sentence);
    if (rule.note.empty()) {
        return;
    }
    // The sentence and its note, one under the other, share the rule's middle.
    eng::Label* note = ruleText(rule.note, ZFonts::smallMessageFontSize());
    note->setColor(ZColors::GREEN3);
    // The measured text counts here, not the label's box, which is a quarter of the window high
    // however short the text is.
    const float sentenceHeight = sentence->getTextSize().height;
    const float noteHeight = note->getTextSize().height;
    // Each text moves by half of the other's height plus the gap, which centres the pair on y.
    // With a sentence of 40 and a note of 20, the sentence goes up 16 and the note down 26,
    // leaving exactly 12 between them.
    sentence->setPosition(width() * 3 / 5, y + (noteHeight + kNoteGap) / 2);
    note->setPosition(width() * 3 / 5, y - (sentenceHeight + kNoteGap) / 2);
    addChild(note);
}

// Text is centred vertically in the box, so the label's position marks the middle of the text
// whether it wraps to one line or several.
eng::Label* ZHowToPlayDialog::ruleText(const std::string& text, float fontSize) const {
    return eng::Label::create(text, ZFonts::messageFontName(), fontSize,
                              eng::Size(width() / 1.5f, height() / 4), eng::TextHAlignment::Left,
                              eng::TextVAlignment::Center);
}

void ZHowToPlayDialog::addButtons() {
    eng::Menu* menu = nullptr;
    // No pages left means this is the last one, so there is nothing to skip and a single button
    // starts the race.
    if (m_pages.empty()) {
        menu = eng::Menu::create({eng::MenuItemLabel::create(
            ZLabels::buttonLabel("Ready? Go sail!"), eng::makeCallback(this, &ZHowToPlayDialog::startRace))});
    } else {
        menu = eng::Menu::create({
            eng::MenuItemLabel::create(ZLabels::buttonLabel("Skip"),
                                       eng::makeCallback(this, &ZHowToPlayDialog::startRace)),
            eng::MenuItemLabel::create(ZLabels::buttonLabel("Next"),
                                       eng::makeCallback(this, &ZHowToPlayDialog::nextDialog)),
        });
    }
    addBottomCenterMenu(menu);
}

void ZHowToPlayDialog::nextDialog(eng::Ref*) {
    if (m_pages.empty() || !m_raceScene) {
        return;
    }
    // The new dialog gets its own copy of the pages and its own reference to the race scene; those
    // held here stay unchanged.
    scene()->pushDialog(create(scene(), m_raceScene.get(), m_pages));
}

void ZHowToPlayDialog::startRace(eng::Ref*) {
    if (!m_raceScene) {
        return;
    }
    // setNewScene takes over a reference of its own; this dialog lets go of its one, so the race
    // scene is shown once only.
    ZRaceScene* raceScene = m_raceScene.get();
    // Must come before the RefPtr is cleared: if that was the last reference, clearing it first
    // would destroy the scene that raceScene still points to.
    raceScene->retain();
    m_raceScene = eng::RefPtr<ZRaceScene>();
    ZAbstractSceneLayer::setNewScene(raceScene);
}
