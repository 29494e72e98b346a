/*
 * Presents the start dialog of a race and carries the race on to a race scene. onEnter fills in
 * the results and buttons; startRace goes straight to the race scene or, while the tutorial is
 * due, through howToPlay, which wraps the race in a scene and gives that to the tutorial. Both
 * handovers set m_race to null, and this null tells the handlers, the layout and the destructor
 * that the dialog no longer owns a race.
 */
#include "ui/ZInitialDialogForRaceAgainstTime.h"

#include <string>
#include <utility>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "race/ZAbstractCourse.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "scores/ZStringUtils.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZHowToPlayDialog.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"
#include "ui/ZRaceScene.h"

namespace {

constexpr float kRowDivisor = 24.f;
constexpr float kCoursePictureScale = 1.5f;
constexpr int kTitleRow = 5;
constexpr int kRowBeforeFirstResult = 6;

}  // namespace

ZInitialDialogForRaceAgainstTime::~ZInitialDialogForRaceAgainstTime() {
    // After a handover the pointer is null, and deleting null does nothing.
    delete m_race;
}

bool ZInitialDialogForRaceAgainstTime::init(ZAbstractSceneLayer* scene, ZRaceAgainstTime* race) {
    m_race = race;  // first, so that a failed dialog still destroys it
    if (!ZAbstractDialog::init(scene)) {
        return false;
    }
    return true;
}

void ZInitialDialogForRaceAgainstTime::onEnter() {
    ZAbstractDialog::onEnter();
    // Of the window the dialog enters: it may have changed size since the dialog was made.
    m_rowHeight = height() / kRowDivisor;
    // Without a race there is no course to read, so the results are left out and the title below
    // stays empty.
    if (m_race) {
        addBestResults();
    }

    eng::MenuItemImage* back = ZMenus::createBackMenuItem();
    back->setCallback(eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog));
    addBottomLeftMenuItem(back);
    eng::MenuItemImage* help = ZMenus::createHelpMenuItem();
    help->setCallback(eng::makeCallback(this, &ZInitialDialogForRaceAgainstTime::howToPlay));
    addBottomRightenuItem(help);
    eng::MenuItemImage* play = ZMenus::createPlayMenuItem();
    play->setCallback(eng::makeCallback(this, &ZInitialDialogForRaceAgainstTime::startRace));
    std::string title;
    if (m_race) {
        const ZRaceLevel* level = m_race->course()->getRaceLevel();
        // Levels are numbered from 0 in the race code and from 1 on screen, so level 0 reads
        // "Level 1".
        title = "Level " + std::to_string(level->getLevel() + 1) + " - max " +
                std::to_string(level->getMaxTimeAvailable()) + "s";
    }
    addBottomCenterMenu(eng::Menu::create({play}), title.c_str());
}

void ZInitialDialogForRaceAgainstTime::addBestResults() {
    const float u = m_rowHeight;
    const ZAbstractCourse* course = m_race->course();
    eng::Label* heading = ZLabels::messageLabel("Best results");
    heading->setPosition(width() * 9.5f / 14, height() - kTitleRow * u);
    addChild(heading);

    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(course->courseImageNameForButton());
    picture->setScale(kCoursePictureScale);
    // Anchored at the middle of its right edge, the picture grows leftwards from two fifths of the
    // width and stays clear of the results, which begin at half the width.
    picture->setAnchorPoint(eng::Vec2(1.f, 0.5f));
    picture->setPosition(width() * 2 / 5, height() / 2 + 2.5f * u);
    addChild(picture);

    // Raised before use, so the first result lands on row 7 and a tenth would land on row 16 of
    // 24.
    int row = kRowBeforeFirstResult;
    int rank = 0;
    for (const eng::RefPtr<ZScore>& score : course->bestResults()->bestScores()) {
        ++row;
        ++rank;
        const float y = height() - float(row) * u;
        const std::string name = std::to_string(rank) + ". " + score->playerName();
        eng::Label* nameLabel = ZLabels::smallMessageLabelLeftAligned(name.c_str());
        nameLabel->setPosition(width() * 7 / 14, y);
        fitToRow(nameLabel, u);
        addChild(nameLabel);
        eng::Label* timeLabel = ZLabels::smallMessageLabelRightAligned(
            ZStringUtils::timeAsStringMMSScc(score->raceTime()).c_str());
        // Right-aligned at a fixed x, so that times of different lengths end on the same vertical
        // line.
        timeLabel->setPosition(width() * 12 / 14, y);
        fitToRow(timeLabel, u);
        addChild(timeLabel);
    }
}

void ZInitialDialogForRaceAgainstTime::startRace(eng::Ref*) {
    if (!m_race) {
        return;
    }
    // The tutorial clears this flag as soon as a page is entered, so a later start goes directly
    // to the race.
    if (ZHowToPlayDialog::dialogMustBeShown()) {
        howToPlay();
        return;
    }
    // std::exchange empties m_race in the same step that gives the race away, so the destructor
    // cannot delete a race that the scene now holds.
    ZAbstractSceneLayer::setNewScene(new ZRaceScene(std::exchange(m_race, nullptr)));
}

void ZInitialDialogForRaceAgainstTime::howToPlay(eng::Ref*) {
    // While a slide runs the tutorial could not be pushed, and the race must stay with this dialog.
    if (!m_race || scene()->isSliding()) {
        return;
    }
    // The order of steps matters: `new` gives the scene one reference, the tutorial's init adds
    // its own, and only then may the first be released. Releasing it earlier would destroy the
    // scene before the tutorial could hold it.
    auto* raceScene = new ZRaceScene(std::exchange(m_race, nullptr));
    ZHowToPlayDialog* tutorial = ZHowToPlayDialog::create(scene(), raceScene);
    raceScene->release();  // the tutorial holds it now
    scene()->pushDialog(tutorial);
}
