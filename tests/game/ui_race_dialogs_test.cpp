// The dialogs around a race, in the headless host: the race end dialog's texts, recorded progress,
// announcement and buttons for each outcome, when saving a time is offered, the way from "Save your
// time" through the name dialog to the best results, and the pause dialog's call-backs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/WebSkip.h"
#include "engine/Clock.h"
#include "engine/SettingsStore.h"
#include "engine/TextBox.h"
#include "game/race_steps.h"
#include "game/ui_analytics.h"
#include "game/ui_fixture.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZDialogToRequestUserName.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZHomeScene.h"
#include "ui/ZNewRaceScene.h"
#include "ui/ZPauseRaceDialog.h"
#include "ui/ZRaceScene.h"

namespace {

using ui_test::kSlideFrames;

// Stands in for the race scene: a scene layer whose members the pause dialog calls back.
class PausableScene : public ZAbstractSceneLayer {
public:
    void play(eng::Ref*) { ++plays; }
    void exit(eng::Ref*) { ++exits; }
    // Both counters start at 0 for each layer made, so an expected 1 means that a single tap led
    // to a single call.
    int plays = 0;
    int exits = 0;
};

// Base of the tests below: a case ends a race in m_race, shows the dialog built on it in the
// current scene layer, then taps and runs frames. Tests that loop over cases launch the game again
// and drop the race themselves for each row.
class RaceDialogs : public ui_test::UiTest {
protected:
    void SetUp() override {
        // Launches with a plain layer, so a test with a single race can start at endedRace. Tests
        // that loop or need another layer launch again over this one.
        launchRaceScene([] { return new ZAbstractSceneLayer(); });
    }

    // A scene layer standing in for the race scene, with the race scene's pictures.
    void launchRaceScene(std::function<eng::Layer*()> makeLayer) {
        launch(std::move(makeLayer));
        // No ZRaceScene is created in these tests, so its pictures are loaded by hand once the
        // game is launched.
        ZRaceScene::loadGraphics();
    }
    void TearDown() override {
        ui_test::UiTest::TearDown();
        // The dialogs were handed a raw pointer to the race, so the race is dropped only after the
        // base fixture has been torn down.
        m_race.reset();
    }

    static eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

    // A race on `course` that ended after `seconds` on the stopwatch (over the limit: a timeout).
    ZRaceAgainstTime* endedRace(const char* course, int lastPassedLevel, double seconds) {
        // Stored before the race is made, so that the race starts from it. Levels count from 0 and
        // -1 means none passed: with -1 the race is run at what the dialog calls Level 1, with 1
        // at Level 3. Nothing is reset afterwards, so a second call in the same run overwrites the
        // progress the first one recorded.
        store().setIntegerForKey(ZRaceLevel::lastPassedLevelKey(course), lastPassedLevel);
        m_race = std::make_unique<ZRaceAgainstTime>(ZCourseRegistry::makeCourse(course));
        m_race->startStopWatch();
        runRaceSteps(*m_race, seconds);
        m_race->endRace(m_race->boat());
        return m_race.get();
    }

    // Needs a race from endedRace, which must stay alive as long as the dialog does. The store
    // must be free as well, since the method blocks until the level has been written.
    ZFinalDialogForRaceAgainstTime* showFinalDialog() {
        ZFinalDialogForRaceAgainstTime* dialog =
            ZFinalDialogForRaceAgainstTime::create(sceneLayer(), m_race.get());
        sceneLayer()->pushDialog(dialog);
        // Its message and buttons come once the level it records is stored, in the background.
        store().waitForBackgroundTransactions();
        // The wait only sees the store's work finished; the dialog takes up the outcome in the
        // frame that follows.
        runFrames(1);
        return dialog;
    }

    // Fills the course's list with results faster than the race's, and a tenth `tenthOffsetMicros`
    // after the race's time when `ten` is set.
    void fillBestResults(bool ten, long tenthOffsetMicros) {
        // This is the list of the race's own course, so it has to be filled after endedRace, which
        // gives the race time, and before the dialog is shown.
        ZBestScorePersistence* list = m_race->course()->bestResults();
        const timeval raceTime = m_race->score()->raceTime();
        for (int i = 0; i < 9; ++i) {
            // For a race of 100 s these are the whole seconds from 90 to 98, so the nine are
            // faster than the race whatever the tenth is.
            list->saveBestScore(ZScore::create(timeval{raceTime.tv_sec - 10 + i, 0}));
        }
        if (ten) {
            timeval tenth = raceTime;
            tenth.tv_usec += tenthOffsetMicros;
            // Borrows a second when the offset takes the microseconds below zero: 100 s and 0 µs
            // with an offset of -1 becomes 99 s and 999999 µs. There is no carry the other way, so
            // a positive offset must leave the microseconds below a million.
            if (tenth.tv_usec < 0) {
                tenth.tv_usec += 1000000;
                --tenth.tv_sec;
            }
            list->saveBestScore(ZScore::create(tenth));
        }
    }

    // Success with a new best time, then "Save your time": the name dialog standing still.
    ZDialogToRequestUserName* openNameDialog() {
        // 100 s is within the first level's limit of 160 s and takes a free place in the list, and
        // both are needed for "Save your time" to be there. That still holds for a second call in
        // the same run, when the list has one result.
        endedRace("Basic", -1, 100.0);
        showFinalDialog();
        tapButton("Save your time");
        // The name dialog slides in, and its box and buttons are only used once it has stopped.
        runFrames(kSlideFrames);
        // Null when another kind of dialog is on top, which is why callers assert the result
        // before using it.
        return topDialogAs<ZDialogToRequestUserName>();
    }

    // Owns the race; the dialogs only get the raw pointer. Assigning a new race destroys the old
    // one, so the scene whose dialogs use the old one has to be gone by then.
    std::unique_ptr<ZRaceAgainstTime> m_race;
};

// One outcome of a race. The level raced follows from lastPassedLevel: 1 on Basic gives Level 3
// and leaves 2 stored, while 2, already the last, gives Level 3 again and stays 2.
struct EndCase {
    const char* name;
    const char* course;
    int lastPassedLevel;
    double seconds;
    const char* text;
    const char* announced;  // the course of "new course activation", or null
    // The stored level counted from 0, thus one less than the number in the text; -1 when a
    // timeout leaves nothing passed.
    int storedAfterwards;
    std::vector<std::string> buttons;
};

// A course is opened, in the text and in the announcement, only when the last level of the one
// before it is passed for the first time. Passing it again, or passing the last level of the last
// course, brings the plain congratulations.
TEST_F(RaceDialogs, TheEndDialogTellsTheOutcomeRecordsTheLevelAndAnnouncesAnOpenedCourse) {
    const std::vector<std::string> all = {"Save your time", "New race", "Back home"};
    const EndCase cases[] = {
        {"first success", "Basic", -1, 100.0, "Congratulations, you have successfully completed Level 1",
         nullptr, 0, all},
        {"last level of Basic, first time", "Basic", 1, 100.0,
         "Congratulations, you have successfully completed Level 3\nNow you can play with Triangle course",
         "Triangle", 2, all},
        {"last level of Basic, again", "Basic", 2, 100.0,
         "Congratulations, you have successfully completed Level 3", nullptr, 2, all},
        {"last level of Triangle", "Triangle", 1, 100.0,
         "Congratulations, you have successfully completed Level 3\nNow you can play with Quad course",
         "Quad", 2, all},
        {"last level of Triangle, again", "Triangle", 2, 100.0,
         "Congratulations, you have successfully completed Level 3", nullptr, 2, all},
        {"last level of Quad", "Quad", 0, 100.0,
         "Congratulations, you have successfully completed Level 2\nNow you can play with Olympic course",
         "Olympic", 1, all},
        {"last level of Olympic, the last course", "Olympic", 0, 100.0,
         "Congratulations, you have successfully completed Level 2", nullptr, 1, all},
        {"timeout",
         "Basic",
         -1,
         170.0,
         "Time expired\nLevel not completed",
         nullptr,
         -1,
         {"New race", "Back home"}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        launchRaceScene([] { return new ZAbstractSceneLayer(); });
        // One log for each row, opened before the race ends, so that a row expecting no
        // announcement is not judged by the one made in the row before.
        const ui_test::AnalyticsLog analytics;
        ASSERT_TRUE(analytics.available());
        endedRace(c.course, c.lastPassedLevel, c.seconds);
        ZFinalDialogForRaceAgainstTime* dialog = showFinalDialog();
        EXPECT_EQ(dialog->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(texts(dialog), std::vector<std::string>{c.text});
        EXPECT_EQ(buttons(dialog), c.buttons);
        // The default of -9 is a value no row expects, so a missing key cannot pass for the -1 of
        // the timeout row.
        EXPECT_EQ(store().getIntegerForKey(ZRaceLevel::lastPassedLevelKey(c.course), -9), c.storedAfterwards);
        const std::vector<std::string> announced = analytics.events("new course activation");
        if (c.announced) {
            EXPECT_EQ(announced,
                      std::vector<std::string>{std::string("{\"course\":\"") + c.announced + "\"}"});
        } else {
            EXPECT_TRUE(announced.empty());
        }
        eng::Label* message = labelWithText(dialog, c.text);
        ASSERT_NE(message, nullptr);
        // Heights are counted in twelfths of the window: in one 1200 high the message would be at
        // y 800 and the buttons at 400.
        EXPECT_EQ(message->getPosition(),
                  eng::Vec2(window().width / 2, window().height - 4 * window().height / 12));
        // The place is that of the menu holding the buttons, hence the parent.
        EXPECT_EQ(buttonWithCaption(dialog, "New race")->getParent()->getPosition(),
                  eng::Vec2(window().width / 2, 4 * window().height / 12));
        // Closes this row's game before the next launch. The qualified call runs the base teardown
        // alone, so the race is dropped separately, after it. The fixture's own TearDown still
        // follows the last row, so the base teardown must bear being called twice.
        ui_test::UiTest::TearDown();
        m_race.reset();
    }
}

// The level passed is written off the frame: while another instance of the game holds the store,
// the dialog shows neither its message nor its buttons; once it is stored, both. When it cannot be
// stored (the other holds the store past the wait), the message says so.
TEST_F(RaceDialogs, TheEndDialogShowsTheOutcomeOnlyOnceTheLevelIsStoredAndSaysWhenItIsNot) {
    // The test holds the store on this thread while a background one waits for it, which takes
    // real threads.
    BRISAVEL_SKIP_WITHOUT_THREADS();
    const std::string key = ZRaceLevel::lastPassedLevelKey("Basic");
    for (const bool heldPastTheWait : {false, true}) {
        SCOPED_TRACE(heldPastTheWait ? "held past the wait" : "held a moment");
        launchRaceScene([] { return new ZAbstractSceneLayer(); });
        endedRace("Basic", -1, 100.0);
        ZFinalDialogForRaceAgainstTime* dialog = nullptr;
        // A second instance on the same file: its transaction keeps the store from the game's own
        // instance for as long as the function passed to it runs.
        auto other = eng::SettingsStore::openAt(store().path());
        ASSERT_TRUE(other->transaction([&] {
            // The dialog is made here and not through showFinalDialog, whose wait would last until
            // the background write gave up, turning the "held a moment" pass into the other one.
            dialog = ZFinalDialogForRaceAgainstTime::create(sceneLayer(), m_race.get());
            sceneLayer()->pushDialog(dialog);
            // Runs a whole slide's worth of frames, so the absence of texts and buttons is not
            // just that of a first frame.
            runFrames(kSlideFrames);
            EXPECT_TRUE(texts(dialog).empty());
            EXPECT_TRUE(buttons(dialog).empty());
            // Waiting while the store is still held means the write can end only by failing. In
            // the other pass it is left pending and goes through once the transaction below
            // returns.
            if (heldPastTheWait) store().waitForBackgroundTransactions();
            return true;
        }));
        store().waitForBackgroundTransactions();
        runFrames(1);
        const std::string congratulations = "Congratulations, you have successfully completed Level 1";
        EXPECT_EQ(texts(dialog), std::vector<std::string>{
                                     heldPastTheWait ? congratulations + "\nYour progress could not be saved"
                                                     : congratulations});
        // A failed write costs the player no choice: all three buttons come, as after a stored
        // one.
        EXPECT_EQ(buttons(dialog).size(), 3u);
        // -1 is what endedRace stored before the hold, so the failed write has left the old
        // progress as it was.
        EXPECT_EQ(store().getIntegerForKey(key, -9), heldPastTheWait ? -1 : 0);
        // Only on request, through the environment variable, and only for the pass that shows the
        // failure text.
        if (const char* folder = std::getenv("BRISAVEL_UI_SCREENSHOTS"); folder && heldPastTheWait) {
            host().writeScreenshot(std::string(folder) + "/race-end-progress-not-saved.png");
        }
        ui_test::UiTest::TearDown();
        m_race.reset();
    }
}

// A race finished within its level's limit stays a success once the dialog has recorded the level:
// the next level's limit (140 s after Basic's 160 s) is not the one it was raced against, and the
// headless runner reads the status after the dialog.
TEST_F(RaceDialogs, ARaceWithinItsLimitStaysASuccessAfterTheDialogRecordsItsLevel) {
    // 150 s lies between the two limits: a status worked out again against the next level's 140 s
    // would turn this success into a timeout.
    endedRace("Basic", -1, 150.0);
    // Checked before the dialog too, so that the last check shows the status was kept and not
    // merely reached.
    ASSERT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    showFinalDialog();
    EXPECT_EQ(store().getIntegerForKey(ZRaceLevel::lastPassedLevelKey("Basic"), -9), 0);
    EXPECT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
}

TEST_F(RaceDialogs, TheSuccessMessageWrapsInItsBoxCentredInIt) {
    // Passing Basic's last level for the first time gives the longest kind of message, with a
    // second line for the opened course.
    endedRace("Basic", 1, 100.0);
    ZFinalDialogForRaceAgainstTime* dialog = showFinalDialog();
    eng::Label* message = nodesOf<eng::Label>(dialog).front();
    // The box is as wide as the 1536 of the scene less a tenth of it, 1382.4, and its height is
    // the window's divided by 2.5.
    EXPECT_EQ(message->getDimensions(), eng::Size(1536 - 153.6f, window().height / 2.5f));
    EXPECT_EQ(message->getHorizontalAlignment(), eng::TextHAlignment::Center);
    EXPECT_EQ(message->getVerticalAlignment(), eng::TextVAlignment::Center);
}

struct SaveOfferCase {
    const char* name;
    // When false only nine results are stored and the offset is not used.
    bool tenStored;
    long tenthOffsetMicros;  // the tenth's time minus the race's
    bool offered;
};

// The rows sit a microsecond to either side of the tenth time, so a comparison made on rounded or
// displayed times would fail here. An equal time is not offered: the result already in the list
// keeps its place.
TEST_F(RaceDialogs, SavingIsOfferedWithAFreePlaceOrATimeStrictlyFasterThanTheTenth) {
    const SaveOfferCase cases[] = {
        {"nine stored", false, 0, true},
        {"tenth a microsecond slower", true, 1, true},
        {"tenth equal", true, 0, false},
        {"tenth a microsecond faster", true, -1, false},
    };
    for (const SaveOfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        launchRaceScene([] { return new ZAbstractSceneLayer(); });
        endedRace("Basic", -1, 100.0);
        // Done before the dialog is shown, because the choice of buttons depends on what the list
        // holds at that point.
        fillBestResults(c.tenStored, c.tenthOffsetMicros);
        ZFinalDialogForRaceAgainstTime* dialog = showFinalDialog();
        EXPECT_EQ(buttonWithCaption(dialog, "Save your time") != nullptr, c.offered);
        ui_test::UiTest::TearDown();
        m_race.reset();
    }
}

TEST_F(RaceDialogs, SavingATimeGoesThroughTheNameToTheListWhoseExitGoesHome) {
    const ui_test::AnalyticsLog analytics;
    ZDialogToRequestUserName* nameDialog = openNameDialog();
    ASSERT_NE(nameDialog, nullptr);
    eng::TextBox* box = nameDialog->nameEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), sceneLayer()) << "the text box stands in the scene layer, not the dialog";
    EXPECT_EQ(box->getPlaceholder(), "Your name");
    EXPECT_EQ(box->getDisplayedText(), "Your name");
    EXPECT_EQ(box->getPosition(), eng::Vec2(768, window().height - 4 * window().height / 12));
    EXPECT_EQ(buttons(nameDialog), (std::vector<std::string>{"Save", "Cancel"}));

    // Typed text goes to the box being edited, so the box is tapped first.
    tap(box);
    ASSERT_TRUE(box->isEditing());
    host().typeText("  Ann  ");
    tapButton("Save");
    EXPECT_EQ(analytics.events("score registration"), std::vector<std::string>{"{}"});
    // Gives the save time to finish and the two dialogs time to change places.
    runSlide();
    EXPECT_EQ(box->getParent(), nullptr) << "off the stage as the name dialog leaves";

    auto* list = topDialogAs<ZBestScoresDialog>();
    ASSERT_NE(list, nullptr);
    // The name is listed without its outer spaces, and 100 s reads as one minute and forty
    // seconds.
    EXPECT_EQ(texts(list), (std::vector<std::string>{"Best results for Basic course", "1. Ann", "01:40.00"}));
    // Reached from a race, the list has no way back to the dialog before it, only the exit to the
    // home scene.
    EXPECT_EQ(buttonShowing(list, "BackButton.png"), nullptr);
    eng::MenuItemSprite* exit = buttonShowing(list, "ExitButton.png");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getParent()->getPosition(), eng::Vec2(768, window().height / 6.8f));
    // The session keeps the text as typed, spaces included, while the score takes the trimmed
    // name.
    EXPECT_EQ(sceneLayer()->session().lastUserName, "  Ann  ");
    // Stored for good: a new list reads it back.
    eng::RefPtr<ZBestScorePersistence> stored(ZBestScorePersistence::createPersistence("Basic"));
    ASSERT_EQ(stored->bestScores().size(), 1u);
    EXPECT_EQ(stored->bestScores()[0]->playerName(), "Ann");

    tap(exit);
    // The new scene takes over in the next frame, not within the tap.
    runFrames(1);
    EXPECT_NE(dynamic_cast<ZHomeScene*>(sceneLayer()), nullptr);
}

// The name dialog's Save stores the list off the frame: while another instance of the game holds the
// store, the dialog stays without its buttons (a second save cannot start) and no list shows; once the
// list is stored, it shows. When it cannot be stored (held past the wait), the list says so and keeps
// the time for the run, and the next launch finds nothing of it.
TEST_F(RaceDialogs, TheListShowsOnlyOnceTheNamedTimeIsStoredAndSaysWhenItIsNot) {
    BRISAVEL_SKIP_WITHOUT_THREADS();
    for (const bool heldPastTheWait : {false, true}) {
        SCOPED_TRACE(heldPastTheWait ? "held past the wait" : "held a moment");
        launchRaceScene([] { return new ZAbstractSceneLayer(); });
        ZDialogToRequestUserName* nameDialog = openNameDialog();
        ASSERT_NE(nameDialog, nullptr);
        // With the earlier writes done, the list is the only one the hold below can delay or make
        // fail.
        store().waitForBackgroundTransactions();  // the level and the ghost
        tap(nameDialog->nameEditBox());
        host().typeText("Ann");
        auto other = eng::SettingsStore::openAt(store().path());
        ASSERT_TRUE(other->transaction([&] {
            tapButton("Save");
            runFrames(kSlideFrames);
            // The name dialog is still on top after the time a slide takes, so the list is waiting
            // for the store and not for the animation.
            EXPECT_EQ(topDialog(), nameDialog);
            // The buttons are hidden together through their menu, hence the parent.
            EXPECT_FALSE(buttonWithCaption(nameDialog, "Save")->getParent()->isVisible());
            EXPECT_FALSE(nameDialog->nameEditBox()->isEditing());
            // A second tap while the first save is pending; the single result counted further down
            // shows that it started nothing.
            tapButton("Save");
            // As in the test of the end dialog, waiting inside the hold lets the write end only in
            // failure.
            if (heldPastTheWait) store().waitForBackgroundTransactions();
            return true;
        }));
        // The hold is over: the outcome of the save, good or bad, now brings the list.
        runSlide();
        auto* list = topDialogAs<ZBestScoresDialog>();
        ASSERT_NE(list, nullptr);
        const std::vector<std::string> listed = {"Best results for Basic course", "1. Ann", "01:40.00"};
        std::vector<std::string> expected = listed;
        if (heldPastTheWait) expected.push_back("Your time could not be saved");
        EXPECT_EQ(texts(list), expected);
        // This list lives in memory with the race's course and holds the time in both passes.
        EXPECT_EQ(m_race->course()->bestResults()->bestScores().size(), 1u) << "saved once, kept for the run";
        // A newly made list reads from the store, so it shows what a later launch would find: one
        // result, or none after the failed write.
        eng::RefPtr<ZBestScorePersistence> stored(ZBestScorePersistence::createPersistence("Basic"));
        EXPECT_EQ(stored->bestScores().size(), heldPastTheWait ? 0u : 1u);
        if (const char* folder = std::getenv("BRISAVEL_UI_SCREENSHOTS"); folder && heldPastTheWait) {
            host().writeScreenshot(std::string(folder) + "/best-results-time-not-saved.png");
        }
        ui_test::UiTest::TearDown();
        m_race.reset();
    }
}

struct NameCase {
    const char* typed;
    const char* saved;  // null: "Save" does nothing
};

// The limit counts characters and not bytes, so accented letters and emoji count like plain ones.
// In the row with "DROP TABLE" the fifteenth character is a space, which trimming then drops,
// leaving fourteen. Percent signs, quotes and backslashes must come through unchanged, as plain
// text and not as a format or a command.
TEST_F(RaceDialogs, TheNameIsTrimmedKeptAsTypedAndCutAtFifteenCharacters) {
    const NameCase cases[] = {
        {"  Ann  ", "Ann"},
        {"", nullptr},
        {"     ", nullptr},
        {"100%", "100%"},
        {"%s%n%x", "%s%n%x"},
        {"\"Quote\" 'n' \\", "\"Quote\" 'n' \\"},
        {"Robert'); DROP TABLE x;--", "Robert'); DROP"},
        {"Zoë ⛵🙂", "Zoë ⛵🙂"},
        {"Abcdefghijklmnopqrstu", "Abcdefghijklmno"},
        {"Ééééééééééééééééé", "Ééééééééééééééé"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new launch for each row starts with an empty list, which is why the name is looked for
        // in first place below.
        launchRaceScene([] { return new ZAbstractSceneLayer(); });
        ZDialogToRequestUserName* nameDialog = openNameDialog();
        ASSERT_NE(nameDialog, nullptr);
        tap(nameDialog->nameEditBox());
        // For the empty row nothing is typed and the box shows its placeholder; "Your name" must
        // not be saved as a name.
        host().typeText(c.typed);
        tapButton("Save");
        runSlide();
        if (c.saved) {
            ASSERT_NE(topDialogAs<ZBestScoresDialog>(), nullptr);
            EXPECT_NE(labelWithText(topDialog(), std::string("1. ") + c.saved), nullptr);
            // The score itself carries the cleaned name, not just the line drawn in the list.
            EXPECT_EQ(m_race->score()->playerName(), c.saved);
        } else {
            EXPECT_EQ(topDialog(), nameDialog) << "a blank name is refused and the dialog stays";
            EXPECT_EQ(m_race->course()->bestResults()->bestScores().size(), 0u);
            // Cancel must still work after a refused save, or a player without a name could not
            // leave.
            tapButton("Cancel");
            runFrames(1);
            EXPECT_NE(dynamic_cast<ZHomeScene*>(sceneLayer()), nullptr);
        }
        ui_test::UiTest::TearDown();
        m_race.reset();
    }
}

TEST_F(RaceDialogs, TheNextNameDialogOffersTheTextLastSavedAsTyped) {
    ZDialogToRequestUserName* first = openNameDialog();
    ASSERT_NE(first, nullptr);
    tap(first->nameEditBox());
    host().typeText(" Ann ");
    tapButton("Save");
    runFrames(kSlideFrames + 1);

    // The next race of the same run: a new scene, handed the run by the one it replaces.
    ASSERT_TRUE(ZAbstractSceneLayer::setNewScene(new ZAbstractSceneLayer()));
    // The scene is replaced in this frame. It has to happen before the next race is made, since
    // that destroys the one the old dialogs point to.
    runFrames(1);
    // The list now holds the first 100 s result, but nine places are free, so the equal time is
    // offered for saving all the same.
    ZDialogToRequestUserName* second = openNameDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->nameEditBox()->getText(), " Ann ");

    // A new run of the game has no name to offer.
    launchRaceScene([] { return new ZAbstractSceneLayer(); });
    ZDialogToRequestUserName* inNewRun = openNameDialog();
    ASSERT_NE(inNewRun, nullptr);
    EXPECT_EQ(inNewRun->nameEditBox()->getText(), "");
}

TEST_F(RaceDialogs, TheReturnKeyEndsEditingWithoutSavingAndTheTextBoxNoticesAreLogged) {
    std::vector<std::string> log;
    // The sink writes into a local vector by reference, so it is taken away again below, before
    // the vector goes.
    eng::setLogSink([&log](const eng::LogLine& line) { log.push_back(line.text); });
    ZDialogToRequestUserName* nameDialog = openNameDialog();
    ASSERT_NE(nameDialog, nullptr);
    eng::TextBox* box = nameDialog->nameEditBox();
    tap(box);
    host().typeText("A");
    host().pressReturn();
    EXPECT_FALSE(box->isEditing());
    // Long enough for a list to have slid in if the return key had saved the name.
    runFrames(kSlideFrames);
    EXPECT_EQ(topDialog(), nameDialog);
    eng::setLogSink(nullptr);

    // The notices name the box by its address, so the expected text is built with the same pointer
    // format.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(box));
    const std::string prefix = std::string("editBox ") + address;
    std::vector<std::string> notices;
    for (const std::string& line : log) {
        // A match at position 0 means the line starts with the prefix; lines logged by other code
        // are left out.
        if (line.rfind("editBox ", 0) == 0) {
            notices.push_back(line);
        }
    }
    // The order is part of the expectation: the return notice comes before the one that ends
    // editing, and one typed letter gives one change notice.
    EXPECT_EQ(notices, (std::vector<std::string>{prefix + " DidBegin !", prefix + " TextChanged, text: A ",
                                                 prefix + " was returned !", prefix + " DidEnd !"}));
}

TEST_F(RaceDialogs, CancelGoesHomeAndTheLeavingNameDialogLetsGoOfItsTextBox) {
    ZDialogToRequestUserName* nameDialog = openNameDialog();
    ASSERT_NE(nameDialog, nullptr);
    // A counted reference keeps the box alive after its scene has gone, so its state can still be
    // read below.
    eng::RefPtr<eng::TextBox> box(nameDialog->nameEditBox());
    tap(box.get());
    host().typeText("Ann");
    tapButton("Cancel");
    runFrames(1);
    EXPECT_NE(dynamic_cast<ZHomeScene*>(sceneLayer()), nullptr);
    EXPECT_FALSE(box->isEditing());
    // A delegate left in place would point to a destroyed dialog for as long as someone else holds
    // the box.
    EXPECT_EQ(box->getDelegate(), nullptr) << "the dialog has gone with its scene";
    EXPECT_TRUE(m_race->course()->bestResults()->bestScores().empty());
}

TEST_F(RaceDialogs, NewRaceAndBackHomeReplaceTheScene) {
    // 170 s is over the 160 s limit, so "New race" is tried after a timeout, and "Back home"
    // further down after a success.
    endedRace("Basic", -1, 170.0);
    showFinalDialog();
    tapButton("New race");
    runFrames(1);
    EXPECT_NE(dynamic_cast<ZNewRaceScene*>(sceneLayer()), nullptr);

    launchRaceScene([] { return new ZAbstractSceneLayer(); });
    m_race.reset();
    endedRace("Basic", -1, 100.0);
    showFinalDialog();
    tapButton("Back home");
    runFrames(1);
    EXPECT_NE(dynamic_cast<ZHomeScene*>(sceneLayer()), nullptr);
}

TEST_F(RaceDialogs, ThePauseDialogsButtonsCallBackOnTheSceneLayer) {
    // Replaces the layer launched by SetUp, which has no members to call back.
    launchRaceScene([] { return new PausableScene(); });
    auto* scene = dynamic_cast<PausableScene*>(sceneLayer());
    ASSERT_NE(scene, nullptr);
    // The members are given as callbacks to be called on the scene passed first, so that object
    // must really be a PausableScene, as asserted above.
    ZPauseRaceDialog* dialog =
        ZPauseRaceDialog::create(scene, static_cast<eng::CallbackFunction>(&PausableScene::play),
                                 static_cast<eng::CallbackFunction>(&PausableScene::exit));
    scene->pushDialog(dialog);
    eng::Label* title = labelWithText(dialog, "Race paused");
    ASSERT_NE(title, nullptr);
    // A twelfth of the window's height: the title is one above the middle and the buttons are two
    // below it.
    const float u = window().height / 12;
    EXPECT_EQ(title->getPosition(), eng::Vec2(768, window().height / 2 + u));
    eng::MenuItemSprite* exit = buttonShowing(dialog, "ExitButton.png");
    eng::MenuItemSprite* play = buttonShowing(dialog, "PlayButton.png");
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(play, nullptr);
    EXPECT_LT(exit->getPosition().x, play->getPosition().x);
    EXPECT_EQ(exit->getScale(), 1.f) << "the large buttons";
    EXPECT_EQ(play->getParent()->getPosition(), eng::Vec2(768, window().height / 2 - 2 * u));
    tap(play);
    EXPECT_EQ(scene->plays, 1);
    // The dialog is still up after the play tap: leaving the pause is up to the scene's callbacks,
    // and these only count.
    tap(exit);
    EXPECT_EQ(scene->exits, 1);
}

}  // namespace
