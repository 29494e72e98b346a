// The home and new-race scenes and the dialogs a player goes through before a race, driven by taps
// in the headless host: the home dialog, the course selection with its disabled and coming-soon
// buttons, the race start dialog, the best-results choice and lists, and the back key everywhere.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ZAnalytics.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/SettingsStore.h"
#include "game/player_courses.h"
#include "game/ui_analytics.h"
#include "game/ui_fixture.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "racerunner/SceneTree.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZBestScoresSelectionDialog.h"
#include "ui/ZCourseButtonPages.h"
#include "ui/ZDialogForSelectCourse.h"
#include "ui/ZHomeDialog.h"
#include "ui/ZHomeScene.h"
#include "ui/ZInitialDialogForRaceAgainstTime.h"
#include "ui/ZNewRaceScene.h"

namespace {

using ui_test::kSlideFrames;

// The order of this array fixes the indexes used by courseButtons and the tests: 0 is Basic, 1
// Triangle, 2 Quadrilateral, 3 Olympic. The strings are sprite frame names that buttonShowing
// looks up, so "Triange" has to stay spelled like the frame.
const char* const kCourseButtons[] = {"BasicCourseButton.png", "TriangeCourseButton.png",
                                      "QuadrilateralCourseButton.png", "OlympicCourseButton.png"};

// Fixture for walking through the menus by taps. A test launches the home scene, then writes
// results, passed levels or course files, and after that opens the dialog that shows them: a
// dialog already built does not pick up a later change until it is built again. The store, the
// files and the screen are thus tied together by the order of the calls in a test.
class Scenes : public ui_test::UiTest {
protected:
    void launchHome(ui_test::Window window = {1280, 800}) {
        // The scene is handed over as a function, so launch constructs it itself; it does not
        // exist before the call.
        launch([] { return new ZHomeScene(); }, window);
    }

    static eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

    // Stores `results` (seconds, name) as the best results of `course`.
    static void storeResults(const char* course, const std::vector<std::pair<long, std::string>>& results) {
        // The results go through the same persistence class the game uses, under the course's
        // store key, which is the plain name for a built-in course ("Basic") and storeKey() of the
        // record for a player's course.
        eng::RefPtr<ZBestScorePersistence> list(ZBestScorePersistence::createPersistence(course));
        for (const auto& [seconds, name] : results) {
            // Half a second is added to each time so that the hundredths show in the label: 100
            // becomes 100.5 s, shown as "01:40.50".
            ZScore* score = ZScore::create(timeval{seconds, 500000});
            score->setPlayerName(name);
            list->saveBestScore(score);
        }
    }

    void openCourseSelection() {
        tapButton("New Race");
        // One frame is enough here, against kSlideFrames elsewhere: the tap replaces the whole
        // scene, and the first dialog of a scene stands in place without sliding.
        runFrames(1);
        // A failed ASSERT leaves this helper but not the test that called it, and it compiles only
        // because the helper returns void.
        ASSERT_NE(topDialogAs<ZDialogForSelectCourse>(), nullptr);
    }

    // Gives one entry per name in kCourseButtons, in that order, and nullptr where the top dialog
    // shows no such button. The pointers belong to the dialog on top at the time of the call, so a
    // test asks again after the selection has been rebuilt.
    static std::vector<eng::MenuItemSprite*> courseButtons() {
        std::vector<eng::MenuItemSprite*> found;
        for (const char* frame : kCourseButtons) {
            found.push_back(buttonShowing(topDialog(), frame));
        }
        return found;
    }
};

TEST_F(Scenes, TheHomeDialogShowsTheLogoTheTitleAndTheTwoButtonsOnItsRows) {
    launchHome({1280, 960});  // a 1536 × 1152 window: rows of 144
    ASSERT_EQ(window().height, 1152.f);
    ZHomeDialog* home = topDialogAs<ZHomeDialog>();
    ASSERT_NE(home, nullptr);
    // With rows of 144, y = 720 is row 3 from the top (1152 - 3 * 144) and y = 288 is row 6 (1152
    // - 6 * 144). The logo and the title stand at one third and two thirds of the width of 1536:
    // 512 and 1024.
    EXPECT_EQ(home->getPosition(), eng::Vec2(0, 0));
    eng::Label* title = labelWithText(home, " Brisavel ");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), eng::Vec2(1024, 720));
    std::vector<eng::Sprite*> logos;
    for (eng::Sprite* sprite : nodesOf<eng::Sprite>(home)) {
        // Sprites deeper in the tree, such as those inside buttons, are left out; the logo is the
        // one sprite placed directly on the dialog.
        if (sprite->getParent() == home) {
            logos.push_back(sprite);
        }
    }
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(logos[0]->getPosition(), eng::Vec2(512, 720));
    EXPECT_EQ(buttons(home), (std::vector<std::string>{"New Race", "Best results"}));
    const eng::MenuItem* newRace = buttonWithCaption(home, "New Race");
    EXPECT_EQ(newRace->getParent()->getPosition(), eng::Vec2(768, 288));
    // A row with 60 units between the two captions.
    const eng::MenuItem* best = buttonWithCaption(home, "Best results");
    // Positions are the middles of the captions, so half a width is taken off or added to reach
    // the facing edges. The subtraction makes sense because both items are children of the same
    // menu and share its coordinates.
    const float gap = (best->getPosition().x - best->getContentSize().width / 2) -
                      (newRace->getPosition().x + newRace->getContentSize().width / 2);
    EXPECT_NEAR(gap, 60.f, 0.01f);
}

TEST_F(Scenes, NewRaceOpensTheCourseSelectionWithOnlyTheFirstCourseToPlay) {
    launchHome();
    openCourseSelection();
    EXPECT_NE(dynamic_cast<ZNewRaceScene*>(sceneLayer()), nullptr);
    ZAbstractDialog* selection = topDialog();
    EXPECT_EQ(selection->getPosition(), eng::Vec2(0, 0)) << "the first dialog of a scene does not slide";
    EXPECT_NE(labelWithText(selection, "Select your course"), nullptr);

    const std::vector<eng::MenuItemSprite*> items = courseButtons();
    const bool enabled[] = {true, false, false, false};
    // No button may carry the overlay, closed courses included: being disabled and being announced
    // as coming soon are checked separately.
    const bool comingSoon[] = {false, false, false, false};
    const eng::SpriteFrame* overlay = eng::SpriteFrameCache::instance().spriteFrameByName("ComingSoon.png");
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_NE(items[i], nullptr) << kCourseButtons[i];
        // The scale follows from 1536 / 5 = 307.2 units for each button, and 307.2 / 256 = 1.2.
        EXPECT_EQ(items[i]->isEnabled(), enabled[i]) << kCourseButtons[i];
        // Frames 256 wide on a window 1536 wide: five of them fill the width.
        EXPECT_FLOAT_EQ(items[i]->getScale(), 1.2f) << kCourseButtons[i];
        bool hasOverlay = false;
        for (eng::Node* child : items[i]->getChildren()) {
            // A child counts as the overlay if it is a sprite showing that frame and anchored at
            // its lower left corner; other children, such as the button's own images, do not
            // match.
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            hasOverlay = hasOverlay || (sprite && sprite->isFrameDisplayed(overlay) &&
                                        sprite->getAnchorPoint() == eng::Vec2(0, 0));
        }
        EXPECT_EQ(hasOverlay, comingSoon[i]) << kCourseButtons[i];
    }
    // The row of buttons (a menu in the pages of buttons) stands in the middle of the window.
    EXPECT_EQ(items[0]->getParent()->getParent()->getPosition(),
              eng::Vec2(window().width / 2, window().height / 2));

    // A disabled button must swallow the tap. Waiting a full slide before looking makes sure that
    // a dialog pushed by mistake would be on top by then.
    tap(items[1]);  // "Triangle", not open yet
    runFrames(kSlideFrames);
    EXPECT_EQ(topDialog(), selection);
    EXPECT_FALSE(sceneLayer()->isSliding());
}

TEST_F(Scenes, PlayersCoursesFollowAlwaysOpenAndOneThatCannotBeRacedShowsItsFirstProblem) {
    launchHome();
    player_courses::write("a-zigzag.tmx", "Zigzag");
    // The pair gives a text of the map and what replaces it: object "0" gets the type "Buoy" with
    // a capital, which is enough to make the course unraceable. Its card then bears the file name
    // without extension, "b-broken", and not the course name "Broken".
    player_courses::write("b-broken.tmx", "Broken", {R"(name="0" type="buoy")", R"(name="0" type="Buoy")"});
    openCourseSelection();
    // The cards are found while the first page is still showing, so they exist before their page
    // is turned to. The same pointers are tapped after the turn.
    const std::vector<eng::MenuItemSprite*> cards = buttonsShowing(topDialog(), "PlayerCourseButton.png");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[0]->isEnabled()) << "a player's course is always open";
    EXPECT_NE(labelWithText(cards[0], "Zigzag"), nullptr);
    EXPECT_FALSE(cards[1]->isEnabled());
    EXPECT_NE(labelWithText(cards[1], "b-broken"), nullptr);
    EXPECT_NE(labelWithText(cards[1],
                            "object 1 \"0\": its type (class) is \"Buoy\", so the game does not see it "
                            "as a buoy: make it \"buoy\""),
              nullptr);

    const std::vector<ZCourseButtonPages*> pages = nodesOf<ZCourseButtonPages>(topDialog());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->currentPage(), 0u) << "the game's own courses first";
    tap(pages[0]->nextPageButton());
    ASSERT_TRUE(SceneTree::shown(pages[0]->heading()));
    tap(cards[0]);
    runFrames(kSlideFrames);
    auto* start = topDialogAs<ZInitialDialogForRaceAgainstTime>();
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->race()->course()->getCourseName(), "Zigzag");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the name begins with "course-".
    EXPECT_EQ(std::string(start->race()->course()->storageName()).rfind("course-", 0), 0u)
        << "stored under the map's content";
}

TEST_F(Scenes, APlayersCourseHasItsOwnBestResultsUnderItsName) {
    launchHome();
    player_courses::write("zigzag.tmx", "Zigzag");
    std::vector<std::string> problems;
    // The key of a player's course comes from the record read from its file, so the test reads the
    // same file to store the result where the dialog will look for it. The record is checked
    // before use because an unreadable file gives an empty optional.
    const std::optional<ZCourseRecord> record =
        ZCourseFile::readRecord(ZCourseRegistry::playerCourseFolder() + "zigzag.tmx", problems);
    ASSERT_TRUE(record);
    storeResults(record->storeKey().c_str(), {{100, "Ann"}});
    tapButton("Best results");
    runFrames(kSlideFrames);
    eng::MenuItemSprite* card = buttonShowing(topDialog(), "PlayerCourseButton.png");
    ASSERT_NE(card, nullptr);
    nodesOf<ZCourseButtonPages>(topDialog()).at(0)->showPage(1);
    tap(card);
    runFrames(kSlideFrames);
    auto* list = topDialogAs<ZBestScoresDialog>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(texts(list),
              (std::vector<std::string>{"Best results for Zigzag course", "1. Ann", "01:40.50"}));
}

TEST_F(Scenes, PassingEveryLevelOfBasicOpensTriangleWhenTheSelectionIsBuiltAgain) {
    launchHome();
    openCourseSelection();
    tap(courseButtons()[0]);
    runFrames(kSlideFrames);
    ASSERT_NE(topDialogAs<ZInitialDialogForRaceAgainstTime>(), nullptr);
    // The stored number counts levels from zero: 0 makes "Level 2" the next one in a later test,
    // so 2 says that the third and last level of Basic is passed. It is written while the start
    // dialog is up, and the selection shows it once the back button has brought it back.
    store().setIntegerForKey(ZRaceLevel::lastPassedLevelKey("Basic"), 2);

    tapImageButton("BackButton.png");
    runFrames(kSlideFrames);
    ASSERT_NE(topDialogAs<ZDialogForSelectCourse>(), nullptr);
    // Asked for again on purpose of the rebuild: buttons found before the slide may no longer
    // exist.
    const std::vector<eng::MenuItemSprite*> items = courseButtons();
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled()) << "Quad is only announced, though Triangle is not passed";

    tap(items[1]);
    runFrames(kSlideFrames);
    auto* start = topDialogAs<ZInitialDialogForRaceAgainstTime>();
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->race()->course()->getCourseName(), "Triangle");
}

TEST_F(Scenes, TheRaceStartDialogShowsTheLevelAndTheBestResultsAndItsBackButtonRebuildsTheSelection) {
    launchHome({1280, 960});  // rows of 1152 / 24 = 48
    // The slower time is stored first, and the dialog must still list 142.5 s before 151.5 s. The
    // names also test the text path: "Zoë" is not plain ASCII, and the percent sign in "100%" must
    // come out unchanged.
    storeResults("Basic", {{151, "Zoë"}, {142, "100%"}});
    openCourseSelection();
    tap(courseButtons()[0]);
    runFrames(kSlideFrames);
    auto* start = topDialogAs<ZInitialDialogForRaceAgainstTime>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->race(), nullptr);
    EXPECT_STREQ(start->race()->course()->getCourseName(), "Basic");
    EXPECT_EQ(texts(start), (std::vector<std::string>{"Best results", "1. 100%", "02:22.50", "2. Zoë",
                                                      "02:31.50", "Level 1 - max 160s"}));
    // Worked out, row 5 is at 1152 - 240 = 912, and the results on rows 7 and 8 are at 816 and
    // 768. The names start at half the width, 768.
    EXPECT_EQ(labelWithText(start, "Best results")->getPosition(),
              eng::Vec2(1536 * 9.5f / 14, 1152 - 5 * 48));
    // The first result on row 7, names from 7/14 of the width, times up to 12/14.
    EXPECT_EQ(labelWithText(start, "1. 100%")->getPosition(), eng::Vec2(1536 * 7.f / 14, 1152 - 7 * 48));
    EXPECT_EQ(labelWithText(start, "2. Zoë")->getPosition(), eng::Vec2(1536 * 7.f / 14, 1152 - 8 * 48));
    EXPECT_EQ(labelWithText(start, "02:22.50")->getPosition(), eng::Vec2(1536 * 12.f / 14, 1152 - 7 * 48));
    EXPECT_EQ(labelWithText(start, "Level 1 - max 160s")->getPosition(), eng::Vec2(768, 1152 / 4.f));
    EXPECT_NE(buttonShowing(start, "HelpButton.png"), nullptr);
    EXPECT_NE(buttonShowing(start, "PlayButton.png"), nullptr);

    tapImageButton("BackButton.png");
    // No frame has run since the tap, so the slide has just begun: the leaving dialog is still on
    // top and the returning selection is its parent. After kSlideFrames the same selection is the
    // top dialog.
    ASSERT_TRUE(sceneLayer()->isSliding());
    ZAbstractDialog* selection = sceneLayer()->parentDialog();
    ASSERT_NE(dynamic_cast<ZDialogForSelectCourse*>(selection), nullptr);
    EXPECT_NE(buttonShowing(selection, "BasicCourseButton.png"), nullptr) << "rebuilt as it slides back";
    runFrames(kSlideFrames);
    EXPECT_EQ(topDialog(), selection);
}

TEST_F(Scenes, TheRaceStartDialogOfACourseWithoutResultsShowsNoRows) {
    launchHome();
    // Level 0 passed means the second level is next, hence "Level 2 - max 140s" below, where a
    // player who has passed nothing sees "Level 1 - max 160s".
    store().setIntegerForKey(ZRaceLevel::lastPassedLevelKey("Basic"), 0);
    openCourseSelection();
    tap(courseButtons()[0]);
    runFrames(kSlideFrames);
    ZAbstractDialog* start = topDialog();
    EXPECT_EQ(texts(start), (std::vector<std::string>{"Best results", "Level 2 - max 140s"}));
}

TEST_F(Scenes, TheCourseSelectionsBackButtonGoesHome) {
    launchHome();
    openCourseSelection();
    tapImageButton("BackButton.png");
    runFrames(1);
    EXPECT_NE(dynamic_cast<ZHomeScene*>(sceneLayer()), nullptr);
    EXPECT_NE(topDialogAs<ZHomeDialog>(), nullptr);
}

TEST_F(Scenes, BestResultsListsACourseChosenAmongThePlayableOnesAndTheBackButtonsGoBackOneByOne) {
    launchHome();
    // Created before the taps, as it has to be there when the lists open; the end of the test
    // reads the events back from it.
    const ui_test::AnalyticsLog analytics;
    storeResults("Basic", {{100, "Ann"}});
    tapButton("Best results");
    runFrames(kSlideFrames);
    auto* selection = topDialogAs<ZBestScoresSelectionDialog>();
    ASSERT_NE(selection, nullptr);
    EXPECT_NE(labelWithText(selection, "Select the course"), nullptr);
    ASSERT_NE(buttonShowing(selection, "BasicCourseButton.png"), nullptr);
    eng::MenuItemSprite* triangle = buttonShowing(selection, "TriangeCourseButton.png");
    ASSERT_NE(triangle, nullptr);
    EXPECT_TRUE(triangle->isEnabled()) << "best results of a course can be seen before it is open";
    EXPECT_NE(buttonShowing(selection, "QuadrilateralCourseButton.png"), nullptr);
    EXPECT_NE(buttonShowing(selection, "OlympicCourseButton.png"), nullptr);

    tap(triangle);
    runFrames(kSlideFrames);
    auto* list = topDialogAs<ZBestScoresDialog>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(texts(list), std::vector<std::string>{"Best results for Triangle course"});
    EXPECT_EQ(buttonShowing(list, "ExitButton.png"), nullptr);

    tapImageButton("BackButton.png");
    runFrames(kSlideFrames);
    // Going back shows the very same selection dialog, so the pointer taken earlier still holds.
    ASSERT_EQ(topDialog(), selection);
    tap(buttonShowing(selection, "BasicCourseButton.png"));
    runFrames(kSlideFrames);
    EXPECT_EQ(texts(topDialog()),
              (std::vector<std::string>{"Best results for Basic course", "1. Ann", "01:40.50"}));
    // Opening a list reports one event with its course, in the order of viewing, even for
    // Triangle, which has no results.
    EXPECT_EQ(analytics.events("best scores view"),
              (std::vector<std::string>{"{\"course\":\"Triangle\"}", "{\"course\":\"Basic\"}"}));

    tapImageButton("BackButton.png");
    runFrames(kSlideFrames);
    tapImageButton("BackButton.png");
    runFrames(kSlideFrames);
    EXPECT_NE(topDialogAs<ZHomeDialog>(), nullptr);
    EXPECT_FALSE(sceneLayer()->isSliding());
}

TEST_F(Scenes, TenBestResultsFillRowsFiveToFourteen) {
    launchHome({1280, 960});
    std::vector<std::pair<long, std::string>> ten;
    // The times run from 60.5 s to 69.5 s, so P0 ranks first and P9 tenth.
    for (long i = 0; i < 10; ++i) {
        ten.emplace_back(60 + i, "P" + std::to_string(i));
    }
    storeResults("Basic", ten);
    tapButton("Best results");
    runFrames(kSlideFrames);
    tap(buttonShowing(topDialog(), "BasicCourseButton.png"));
    runFrames(kSlideFrames);
    ZAbstractDialog* list = topDialog();
    // The window is divided into 19 rows of about 60.63. Result n stands on row n + 4, so the
    // tenth is on row 14, at 1152 - 14 * r = 5 * r, about 303.2. Float rounding differs between
    // these two forms, which is why that check allows a small tolerance.
    const float r = 1152.f / 19;
    EXPECT_EQ(labelWithText(list, "Best results for Basic course")->getPosition(),
              eng::Vec2(768, 1152 - 3 * r));
    EXPECT_EQ(labelWithText(list, "1. P0")->getPosition(), eng::Vec2(128, 1152 - 5 * r));
    EXPECT_EQ(labelWithText(list, "01:00.50")->getPosition(), eng::Vec2(1408, 1152 - 5 * r));
    eng::Label* last = labelWithText(list, "10. P9");
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->getPosition().y, 5 * 1152.f / 19, 0.01f);
}

TEST_F(Scenes, TheBackKeyQuitsTheGameFromTheHomeAndNewRaceScenesWithTheirDialogs) {
    launchHome();
    host().backKey();
    EXPECT_TRUE(eng::SceneManager::instance().hasEnded());

    // The key has ended the previous run, so each case launches again: home at rest, a dialog in
    // the middle of its slide, and the new-race scene.
    launchHome();
    tapButton("Best results");
    runFrames(5);  // mid-slide
    host().backKey();
    EXPECT_TRUE(eng::SceneManager::instance().hasEnded());

    launchHome();
    openCourseSelection();
    host().backKey();
    EXPECT_TRUE(eng::SceneManager::instance().hasEnded());
}

}  // namespace
