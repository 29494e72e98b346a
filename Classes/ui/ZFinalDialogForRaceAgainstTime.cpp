/*
 * Settles the result of a race once, on the first entry, and builds the message and buttons from
 * it on each entry. Where something has to be stored, the build waits for the background write,
 * polled by a scheduled method. Saving a time then runs through the name dialog: it calls
 * saveBestScore, which starts another background write and has the name dialog wait for it, and
 * showBestScores closes that save and pushes the list. The race and its score are read at every
 * stage, so the race has to outlive this dialog.
 */
#include "ui/ZFinalDialogForRaceAgainstTime.h"

#include <vector>

#include "app/ZAnalytics.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/SettingsStore.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZCourseSequence.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "race/ZReplayCodec.h"
#include "race/ZScoreReplay.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZDialogToRequestUserName.h"
#include "ui/ZFonts.h"
#include "ui/ZLabels.h"
#include "ui/ZNewRaceScene.h"
#include "ui/ZRaceScene.h"

namespace {

constexpr float kRowDivisor = 12.f;
constexpr int kMessageRow = 4;
constexpr float kButtonGap = 10.f;

}  // namespace

bool ZFinalDialogForRaceAgainstTime::init(ZAbstractSceneLayer* scene, ZRaceAgainstTime* race) {
    if (!ZAbstractDialog::init(scene)) {
        return false;
    }
    m_race = race;
    return true;
}

void ZFinalDialogForRaceAgainstTime::onEnter() {
    ZAbstractDialog::onEnter();
    // Later entries reuse m_message, m_success and m_outcomeWrite as the first one left them.
    if (!m_outcomeSettled) {
        settleOutcome();
    }
    // No write at all, or one that has finished, goes straight on to the message and buttons.
    if (m_outcomeWrite && !m_outcomeWrite->finished()) {
        schedule(&ZFinalDialogForRaceAgainstTime::showOutcomeOnceStored);
        return;
    }
    showOutcome();
}

void ZFinalDialogForRaceAgainstTime::showOutcomeOnceStored(float) {
    if (!m_outcomeWrite->finished()) {
        return;
    }
    unschedule(&ZFinalDialogForRaceAgainstTime::showOutcomeOnceStored);
    showOutcome();
}

void ZFinalDialogForRaceAgainstTime::showOutcome() {
    // m_outcomeWrite is null when there was nothing to store, which is no failure. The flag is
    // needed because m_message outlives the entry: without it each new entry would append the line
    // again.
    if (m_outcomeWrite && !m_outcomeWrite->stored() && !m_notStoredSaid) {
        m_notStoredSaid = true;
        m_message += "\nYour progress could not be saved";
    }
    addMessage();
    addButtons();
}

void ZFinalDialogForRaceAgainstTime::storeOutcome(std::function<void(eng::SettingsStore&)> progress,
                                                  std::function<void(eng::SettingsStore&)> ghost) {
    // Leaves m_outcomeWrite null, so onEnter shows the outcome without waiting.
    if (!progress && !ghost) {
        return;
    }
    // Off the frame: the disk's syncs can take tens of milliseconds. The message and the buttons wait
    // for the write, so nothing is shown as stored before it is.
    m_outcomeWrite = eng::SettingsStore::instance().transactionInBackground(
        [progress = std::move(progress), ghost = std::move(ghost)](eng::SettingsStore& store) {
            // Either part may be missing: a level that brings no progress can still have a ghost,
            // and a scene that is no ZRaceScene gives none. The closure owns both functions and
            // doesn't refer to the dialog.
            if (progress) progress(store);
            if (ghost) ghost(store);
            return true;
        });
}

void ZFinalDialogForRaceAgainstTime::settleOutcome() {
    m_outcomeSettled = true;
    const int status = m_race->getRaceStatus();
    if (status == RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT) {
        m_message = "Time expired\nLevel not completed";
        return;
    }
    // Any other status leaves the message empty and m_success false: addMessage then adds no
    // label, and only "New race" and "Back home" are offered.
    if (status != RACE_TERMINATED_WITH_SUCCESS) {
        return;
    }
    m_success = true;
    ZAbstractCourse* course = m_race->course();
    ZRaceLevel* level = course->getRaceLevel();
    // Levels count from 0 in the code and from 1 for the player: getLevel() of 0 reads "Level 1".
    m_message =
        "Congratulations, you have successfully completed Level " + std::to_string(level->getLevel() + 1);
    // The ghost's write is taken first: it names the level raced, which the progress then moves on.
    auto* raceScene = dynamic_cast<ZRaceScene*>(scene());
    std::function<void(eng::SettingsStore&)> ghost = raceScene ? raceScene->ghostWrite() : nullptr;
    const bool progressed = level->recordLevelPassed();
    storeOutcome(progressed ? level->progressWrite() : nullptr, std::move(ghost));
    // Without progress there is no new course to look for, though the ghost may still be on its
    // way to the disk.
    if (!progressed) {
        return;
    }
    const ZCourseSequence sequence;
    const ZAbstractCourse* opened = sequence.newCourseEnabled(course);
    if (opened) {
        const ZAnalytics::Parameters parameters{{"course", opened->getCourseName()}};
        ZAnalytics::logEvent("new course activation", &parameters);
        m_message += std::string("\nNow you can play with ") + opened->getCourseName() + " course";
    }
}

void ZFinalDialogForRaceAgainstTime::addMessage() {
    if (m_message.empty()) {
        return;
    }
    const float u = height() / kRowDivisor;
    eng::Label* label = nullptr;
    // The success text can grow by further lines, so it gets a box to wrap and centre in: nine
    // tenths of the width and 1/2.5 of the height, which is 900 by 240 in a window of 1000 by 600.
    if (m_success) {
        label = eng::Label::create(m_message, ZFonts::messageFontName(), ZFonts::greatMessageFontSize(),
                                   eng::Size(width() - width() / 10, height() / 2.5f),
                                   eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    } else {
        label = ZLabels::greatMessageLabel(m_message.c_str());
    }
    // Message and menu lie four rows from the top and from the bottom: at a height of 720 a row is
    // 60, the label is centred at 480 and the menu at 240.
    label->setPosition(width() / 2, height() - kMessageRow * u);
    addChild(label);
}

void ZFinalDialogForRaceAgainstTime::addButtons() {
    std::vector<eng::MenuItem*> buttons;
    // The score is tested for null before it is compared. The test runs again on each build,
    // against the best results as they are then.
    if (m_success && m_race->score() && m_race->course()->bestResults()->isBestScore(m_race->score())) {
        buttons.push_back(eng::MenuItemLabel::create(
            ZLabels::buttonLabel("Save your time"),
            eng::makeCallback(this, &ZFinalDialogForRaceAgainstTime::openSaveBestScoreDialog)));
    }
    buttons.push_back(eng::MenuItemLabel::create(
        ZLabels::buttonLabel("New race"), eng::makeCallback(this, &ZFinalDialogForRaceAgainstTime::newRace)));
    buttons.push_back(eng::MenuItemLabel::create(
        ZLabels::buttonLabel("Back home"), eng::makeCallback(scene(), &ZAbstractSceneLayer::setHomeScene)));
    eng::Menu* menu = eng::Menu::createWithArray(buttons);
    menu->alignItemsVerticallyWithPadding(kButtonGap);
    menu->setPosition(width() / 2, kMessageRow * height() / kRowDivisor);
    addChild(menu);
}

void ZFinalDialogForRaceAgainstTime::newRace(eng::Ref*) {
    ZAbstractSceneLayer::setNewScene(new ZNewRaceScene());
}

void ZFinalDialogForRaceAgainstTime::openSaveBestScoreDialog(eng::Ref*) {
    // The reference is kept because saveBestScore needs this dialog again, to make it wait for the
    // write.
    m_nameDialog = ZDialogToRequestUserName::create(
        scene(), eng::makeCallback(this, &ZFinalDialogForRaceAgainstTime::saveBestScore),
        eng::makeCallback(scene(), &ZAbstractSceneLayer::setHomeScene));
    scene()->pushDialog(m_nameDialog.get());
}

void ZFinalDialogForRaceAgainstTime::saveBestScore(eng::Ref* name) {
    const auto* userName = dynamic_cast<const ZUserName*>(name);
    ZScore* score = m_race->score();
    // A null or foreign argument fails the cast, and nothing is saved without a score or without
    // the name dialog that has to wait.
    if (!userName || !score || !m_nameDialog) {
        return;
    }
    // The name and the replay go onto the score before the save begins, so that the write starts
    // from a complete entry.
    score->setPlayerName(userName->text());
    // The race is paused at its end: its replay is the whole race, as its ghost keeps it.
    ZScoreReplay::attach(*score, m_race->replay());
    ZBestScorePersistence* bestResults = m_race->course()->bestResults();
    auto write = bestResults->saveBestScoreInBackground(score);
    // Off the frame, as the level and the ghost: the name dialog waits, without its buttons, until
    // the list is stored, and the list then says whether it was.
    m_nameDialog->waitForSave(std::move(write), [this] { showBestScores(); });
}

void ZFinalDialogForRaceAgainstTime::showBestScores() {
    ZBestScorePersistence* bestResults = m_race->course()->bestResults();
    // Runs once the name dialog has seen the write finish. The answer steers the rest: a time that
    // wasn't stored isn't submitted online, and the list is told so.
    const bool stored = bestResults->finishBackgroundSave();
    // The replay names the level raced, where the course's progress has moved on to the next.
    const ZReplay replay = m_race->replay();
    // Null when the session has no online service; the list is shown in either case.
    ZOnline* online = scene()->session().online.get();
    // The shipped courses' runs only: a player's course's run would carry its map (not yet sent).
    if (stored && online && ZCourseRegistry::record(replay.courseName)) {
        online->submitRun(ZReplayCodec::encode(replay), m_race->score()->playerName());
    }
    ZBestScoresDialog* list = ZBestScoresDialog::create(
        scene(), bestResults, eng::makeCallback(scene(), &ZAbstractSceneLayer::setHomeScene));
    if (list) {
        list->setCourseName(m_race->course()->getCourseName());
        list->setWithExitButton(true);
        list->setTimeNotSaved(!stored);
        // The board is given the course name and level of the replay, the same run that is
        // submitted above, together with the course's number of levels.
        list->setOnlineBoard(replay.courseName, static_cast<int>(m_race->course()->record().levels.size()),
                             replay.level);
        list->setShowsSubmission(stored);
    }
    scene()->pushDialog(list);
}
