// Every screen and dialog on the window shapes of a tablet (1280 × 800) and a tall phone (2400 × 1080,
// only 691 units high): nothing a player reads or taps leaves the window or lies over another thing.
// With BRISAVEL_UI_SCREENSHOTS set to a folder, each screen is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/SettingsStore.h"
#include "engine/TextBox.h"
#include "game/player_courses.h"
#include "game/race_steps.h"
#include "game/ui_fixture.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZCourseSequence.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "race/ZRecordCourse.h"
#include "racerunner/SceneTree.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "ui/ZCourseButtonPages.h"
#include "ui/ZDialogToRequestUserName.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZHomeDialog.h"
#include "ui/ZHomeScene.h"
#include "ui/ZHowToPlayDialog.h"
#include "ui/ZMenus.h"
#include "ui/ZNewRaceScene.h"
#include "ui/ZPauseRaceDialog.h"
#include "ui/ZRaceScene.h"

namespace {

using ui_test::kSlideFrames;

const ui_test::Window kShapes[] = {{1280, 800}, {2400, 1080}};
// The sizes a window or a page goes through after a launch at 1280 × 800: a small window, a desktop, a
// phone on its side, and back.
const ui_test::Window kResizes[] = {{800, 600}, {1920, 1080}, {2400, 1080}, {1280, 800}};

// A name as long as the name field takes, in wide letters.
const char* const kLongName = "WWWWWWWWWWWWWWW";

// `what` only names the thing in a failure message; `rect` is in scene coordinates, so boxes from
// different parents can be compared.
struct Box {
    std::string what;
    eng::Rect rect;
};

// A course choice of `count` courses (Basic's record under other names), laid out as the course dialogs
// lay out theirs; the first `open` courses are open, and the last `players` are laid out as players'
// courses.
class ManyCoursesDialog : public ZAbstractDialog {
public:
    static ManyCoursesDialog* create(ZAbstractSceneLayer* scene, size_t count, size_t open, size_t players) {
        auto* dialog = eng::createAndInit(new ManyCoursesDialog(), scene);
        std::vector<ZAbstractCourse*> courses;
        for (size_t i = 0; i < count; ++i) {
            ZCourseRecord record = ZCourseRegistry::shippedRecord("Basic");
            record.name = "Course " + std::to_string(i + 1);
            const int lastLevel = int(record.levels.size()) - 1;
            eng::SettingsStore::instance().setIntegerForKey(
                ZRaceLevel::lastPassedLevelKey(record.name.c_str()), i + 1 < open ? lastLevel : -1);
            courses.push_back(new ZRecordCourse(record));
        }
        dialog->m_sequence = std::make_unique<ZCourseSequence>(courses);
        dialog->m_shipped = count - players;
        return dialog;
    }
    void onEnter() override {
        ZAbstractDialog::onEnter();
        m_pages = addCourseButtonRow(
            m_sequence->prepareMenuItemsToSelectCourseToPlay(), m_shipped, "BasicCourseButton.png",
            eng::makeCallback(this, &ManyCoursesDialog::pressed), eng::Vec2(width() / 2, height() / 2));
        addBottomLeftMenuItem(ZMenus::createBackMenuItem());
    }
    void pressed(eng::Ref*) {}

    ZCourseButtonPages* m_pages = nullptr;

private:
    std::unique_ptr<ZCourseSequence> m_sequence;
    size_t m_shipped = 0;
};

class Layout : public ui_test::UiTest {
protected:
    static eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

    // Fills the course's list to its limit with long names and times from 580.99 s upwards, one
    // second apart, so that the list dialog is checked with full, wide rows.
    static void storeTenResults(const char* course) {
        eng::RefPtr<ZBestScorePersistence> list(ZBestScorePersistence::createPersistence(course));
        for (long i = 0; i < ZBestScorePersistence::MAX_BEST_SCORES; ++i) {
            ZScore* score = ZScore::create(timeval{580 + i, 990000});
            score->setPlayerName(kLongName);
            list->saveBestScore(score);
        }
    }

    // The rectangle, in scene coordinates, of the glyphs of `label` (a fixed box places them inside it),
    // without the spaces at either end of a one-line text.
    static eng::Rect textRect(const eng::Label* label) {
        const eng::Size box = label->getContentSize();
        eng::Size text = label->getTextSize();
        const std::string& string = label->getString();
        // For an empty text or one of spaces only there is no such character. Both counts then
        // stay 0 and the full width is kept.
        const size_t first = string.find_first_not_of(' ');
        const size_t leading = first == std::string::npos ? 0 : first;
        // For "  12 " (5 characters) the first other character is at 2 and the last at 3, which
        // gives 2 leading spaces and 5 - 1 - 3 = 1 trailing space.
        const size_t trailing =
            first == std::string::npos ? 0 : string.size() - 1 - string.find_last_not_of(' ');
        // Measured in the label's own font and size, since the width of a space changes with both.
        const float space =
            eng::Label::create(" ", label->getFontFile(), label->getFontSize())->getTextSize().width;
        float x = 0;
        float y = 0;
        // Without a fixed width the box is as wide as the text and the offset stays 0. In a box of
        // 400, a text of 100 starts at 150 when centred and at 300 when right-aligned.
        if (label->getDimensions().width > 0) {
            const eng::TextHAlignment h = label->getHorizontalAlignment();
            x = h == eng::TextHAlignment::Left     ? 0
                : h == eng::TextHAlignment::Center ? (box.width - text.width) / 2
                                                   : box.width - text.width;
        }
        if (label->getDimensions().height > 0) {
            const eng::TextVAlignment v = label->getVerticalAlignment();
            y = v == eng::TextVAlignment::Bottom   ? 0
                : v == eng::TextVAlignment::Center ? (box.height - text.height) / 2
                                                   : box.height - text.height;
        }
        // Only now, because the alignment above places the text with its spaces. If each character
        // of "  12 " is 10 wide, the width goes from 50 to 20 and the left edge moves 20 to the
        // right.
        text.width -= float(leading + trailing) * space;
        return worldRect(label, eng::Rect(x + float(leading) * space, y, text.width, text.height));
    }
    // Converts two opposite corners and sorts them, so a mirrored node still gives a positive
    // size. This is enough for moved and scaled nodes; a rotated one would need all four corners.
    static eng::Rect worldRect(const eng::Node* node, const eng::Rect& local) {
        const eng::Vec2 a = node->convertToWorldSpace(local.origin);
        const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(local.maxX(), local.maxY()));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    static eng::Rect nodeRect(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return worldRect(node, eng::Rect(0, 0, size.width, size.height));
    }

    // What a player reads or taps on the screen: texts, buttons, pictures and the text box.
    static std::vector<Box> visibleBoxes() {
        std::vector<Box> boxes;
        ZAbstractSceneLayer* layer = sceneLayer();
        for (eng::Node* node : subtree(layer)) {
            if (!SceneTree::shown(node)) {  // a hidden page hides its buttons
                continue;
            }
            eng::Node* parent = node->getParent();
            const bool inItem = dynamic_cast<eng::MenuItem*>(parent) != nullptr;
            if (auto* label = dynamic_cast<eng::Label*>(node);
                label && !inItem && !dynamic_cast<eng::TextBox*>(parent)) {
                boxes.push_back({"text \"" + label->getString() + "\"", textRect(label)});
            } else if (dynamic_cast<eng::MenuItem*>(node)) {
                boxes.push_back(
                    {"button at " + std::to_string(int(ui_test::UiTest::centreOf(node).x)), nodeRect(node)});
            } else if (dynamic_cast<eng::TextBox*>(node)) {
                boxes.push_back({"text box", nodeRect(node)});
            } else if (dynamic_cast<eng::Sprite*>(node) && dynamic_cast<ZAbstractDialog*>(parent)) {
                boxes.push_back({"picture", nodeRect(node)});
            }
        }
        return boxes;
    }

    static bool overlaps(const eng::Rect& a, const eng::Rect& b) {
        // Line boxes hold some air above and below the glyphs; a touch of a few units is no overlap.
        constexpr float kSlack = 3.f;
        // The boxes must overlap on both axes. With the slack, spans of 0 to 100 and 98 to 200
        // only touch (98 + 3 is not below 100), while 0 to 100 and 96 to 200 overlap.
        return a.minX() + kSlack < b.maxX() && b.minX() + kSlack < a.maxX() && a.minY() + kSlack < b.maxY() &&
               b.minY() + kSlack < a.maxY();
    }

    void SetUp() override {
        // The sink captures this fixture, so it must not outlive it; the base class's TearDown
        // removes it.
        eng::setLogSink([this](const eng::LogLine& line) {
            if (line.text.find("Renderer:") != std::string::npos) {
                m_renderFailures.push_back(line.text);
            }
        });
    }

    void check(const std::string& screen) {
        const std::string name =
            screen + "-" + std::to_string(host().pixelWidth()) + "x" + std::to_string(host().pixelHeight());
        SCOPED_TRACE(name);
        if (const char* folder = std::getenv("BRISAVEL_UI_SCREENSHOTS")) {
            EXPECT_TRUE(host().writeScreenshot(std::string(folder) + "/" + name + ".png"));
        }
        host().pixelAt(0, 0);  // draws the frame, where a refused batch would show
        EXPECT_EQ(m_renderFailures, std::vector<std::string>{}) << "a refused batch leaves things undrawn";
        // Emptied so that the next screen of the same test reports only its own messages.
        m_renderFailures.clear();
        // In design units and not pixels, like the boxes: 1280 × 800 pixels give 1536 × 960.
        const eng::Size size = window();
        const std::vector<Box> boxes = visibleBoxes();
        // A screen without boxes would pass the loops below without checking anything.
        ASSERT_FALSE(boxes.empty());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const eng::Rect& r = boxes[i].rect;
            EXPECT_TRUE(r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= size.width && r.maxY() <= size.height)
                << boxes[i].what << " leaves the window";
            // Starting after i compares each pair once and never a box with itself.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(overlaps(r, boxes[j].rect)) << boxes[i].what << " lies over " << boxes[j].what;
            }
        }
    }

    // check(screen), and with m_throughResizes, again at every size of kResizes: the design resolution
    // follows the window by the launch's rule, and the scene and its dialog are laid out for it.
    void visit(const std::string& screen) {
        check(screen);
        if (!m_throughResizes) {
            return;
        }
        for (const ui_test::Window& size : kResizes) {
            ASSERT_TRUE(host().resize(size.pixelWidth, size.pixelHeight));
            runFrames(1);
            const eng::Size expected(
                ZConfig::kDesignWidth,
                ZApplication::designHeightFor(float(size.pixelWidth), float(size.pixelHeight)));
            EXPECT_EQ(window().width, expected.width);
            EXPECT_EQ(window().height, expected.height);
            EXPECT_EQ(sceneLayer()->getContentSize().height, expected.height);
            if (topDialog()) {
                EXPECT_EQ(topDialog()->getContentSize().height, expected.height);
            }
            check(screen + "-resized");
        }
    }

    void walkBeforeTheRace(ui_test::Window shape) {
        launch([] { return new ZHomeScene(); }, shape);
        storeTenResults("Basic");
        runFrames(2);
        visit("home");
        tapImageButton("SettingsButton.png");
        runSlide();
        visit("settings");
        tapImageButton("BackButton.png");
        runSlide();
        tapButton("Best results");
        runSlide();
        visit("best-results-choice");
        tap(buttonShowing(topDialog(), "BasicCourseButton.png"));
        runSlide();
        visit("best-results-list");

        ZAbstractSceneLayer::setNewScene(new ZNewRaceScene());
        runFrames(2);
        visit("course-selection");
        tap(buttonShowing(topDialog(), "BasicCourseButton.png"));
        runSlide();
        visit("race-start");
        tapImageButton("HelpButton.png");
        for (const char* page : {"tutorial-1", "tutorial-2"}) {
            runSlide();
            visit(page);
            tapButton("Next");
        }
        runSlide();
        visit("tutorial-3");
    }

    void walkAfterTheRace(ui_test::Window shape, const char* course, int lastPassedLevel, double seconds,
                          const std::string& screen) {
        launch([] { return new ZAbstractSceneLayer(); }, shape);
        ZRaceScene::loadGraphics();
        store().setIntegerForKey(ZRaceLevel::lastPassedLevelKey(course), lastPassedLevel);
        m_race = std::make_unique<ZRaceAgainstTime>(ZCourseRegistry::makeCourse(course));
        m_race->startStopWatch();
        runRaceSteps(*m_race, seconds);
        m_race->endRace(m_race->boat());
        sceneLayer()->pushDialog(ZFinalDialogForRaceAgainstTime::create(sceneLayer(), m_race.get()));
        store().waitForBackgroundTransactions();  // the dialog's content waits for its write
        runFrames(2);
        visit(screen);
    }

    void TearDown() override {
        // The base class destroys the host and the app first, and with them the dialog that points
        // to the race; only then may the race go.
        ui_test::UiTest::TearDown();
        m_race.reset();
    }

    std::unique_ptr<ZRaceAgainstTime> m_race;
    std::vector<std::string> m_renderFailures;
    bool m_throughResizes = false;
};

TEST_F(Layout, TheScreensBeforeARaceFitEveryShape) {
    for (const ui_test::Window& shape : kShapes) {
        walkBeforeTheRace(shape);
    }
}

TEST_F(Layout, TheDialogsAfterARaceFitEveryShape) {
    for (const ui_test::Window& shape : kShapes) {
        walkAfterTheRace(shape, "Basic", 1, 100.0, "race-end-new-course");
        tapButton("Save your time");
        runSlide();
        // The tap puts the text box into editing, so that the typed name goes into it.
        tap(topDialogAs<ZDialogToRequestUserName>()->nameEditBox());
        host().typeText(kLongName);
        check("player-name");
        tapButton("Save");
        runSlide();
        check("best-results-after-save");
        // Launches again, which drops the dialogs of the first walk, and ends a longer race with
        // another stored level to bring up the other form of the dialog.
        walkAfterTheRace(shape, "Basic", -1, 170.0, "race-end-timeout");
    }
}

// Five and nine courses: four a page with arrows; the page of the course opened last comes first, the
// players' courses start a page of their own under their heading, and every page fits.
TEST_F(Layout, AnyNumberOfCoursesFitsInPages) {
    struct Choice {
        size_t courses;
        size_t players;
        size_t open;
        size_t pages;
        size_t firstPage;
    };
    for (const ui_test::Window& shape : kShapes) {
        for (const Choice& choice :
             {Choice{5, 0, 1, 2, 0}, Choice{9, 0, 7, 3, 1}, Choice{4, 0, 4, 1, 0}, Choice{7, 3, 4, 2, 0}}) {
            const std::string name =
                "courses-" + std::to_string(choice.courses) + "-players-" + std::to_string(choice.players);
            SCOPED_TRACE(name);
            launch([] { return new ZNewRaceScene(); }, shape);
            sceneLayer()->pushDialog(
                ManyCoursesDialog::create(sceneLayer(), choice.courses, choice.open, choice.players));
            runSlide();
            ZCourseButtonPages* pages = topDialogAs<ManyCoursesDialog>()->m_pages;
            ASSERT_EQ(pages->pageCount(), choice.pages);
            EXPECT_EQ(pages->currentPage(), choice.firstPage);
            EXPECT_EQ(pages->previousPageButton() == nullptr, choice.pages == 1);
            EXPECT_EQ(pages->heading() == nullptr, choice.players == 0);
            for (size_t turn = 0; turn < choice.pages; ++turn) {
                pages->showPage(turn);
                runFrames(2);
                check(name + "-page-" + std::to_string(turn + 1));
            }
            if (choice.players > 0) {
                EXPECT_TRUE(SceneTree::shown(pages->heading())) << "over the players' courses";
                pages->showPage(0);
                EXPECT_FALSE(SceneTree::shown(pages->heading())) << "not over the game's own";
            }
            if (choice.pages > 1) {
                pages->showPage(0);
                EXPECT_FALSE(pages->previousPageButton()->isVisible()) << "no page before the first";
                tap(pages->nextPageButton());
                EXPECT_EQ(pages->currentPage(), 1u);
                tap(pages->previousPageButton());
                EXPECT_EQ(pages->currentPage(), 0u);
            }
        }
    }
}

TEST_F(Layout, ThePlayersCoursesFitEveryShape) {
    for (const ui_test::Window& shape : kShapes) {
        launch([] { return new ZNewRaceScene(); }, shape);
        player_courses::write("a.tmx", "Zigzag along the shore");
        player_courses::write("b.tmx", "Broken", {R"(name="0" type="buoy")", R"(name="0" type="Buoy")"});
        ZAbstractSceneLayer::setNewScene(new ZNewRaceScene());
        runFrames(2);
        nodesOf<ZCourseButtonPages>(topDialog()).at(0)->showPage(1);
        runFrames(2);
        check("course-selection-players");
    }
}

TEST_F(Layout, ThePauseDialogFitsEveryShape) {
    for (const ui_test::Window& shape : kShapes) {
        launch([] { return new ZAbstractSceneLayer(); }, shape);
        ZRaceScene::loadGraphics();
        // Both callbacks are placeholders to satisfy the dialog; the test taps no button, so
        // neither runs.
        sceneLayer()->pushDialog(ZPauseRaceDialog::create(
            sceneLayer(), static_cast<eng::CallbackFunction>(&ZAbstractSceneLayer::setHomeScene),
            static_cast<eng::CallbackFunction>(&ZAbstractSceneLayer::setHomeScene)));
        runFrames(2);
        check("pause");
    }
}

// Where saved data is not kept after the run (a browser that gives the page no storage), the home screen
// says so on a line of its own, on every shape and through size changes; where it is kept, it does not.
TEST_F(Layout, TheHomeScreenSaysOnEveryShapeWhenResultsAreNotKept) {
    struct NotKept {
        NotKept() { eng::FileUtils::setUserDataKept(false); }
        ~NotKept() { eng::FileUtils::setUserDataKept(true); }
    };
    launch([] { return new ZHomeScene(); }, {1280, 800});
    EXPECT_EQ(labelWithText(topDialog(), ZHomeDialog::kResultsNotKept), nullptr);

    const NotKept notKept;
    m_throughResizes = true;
    m_room = {2400, 1080};
    for (const ui_test::Window& shape : kShapes) {
        launch([] { return new ZHomeScene(); }, shape);
        runFrames(2);
        ASSERT_NE(labelWithText(topDialog(), ZHomeDialog::kResultsNotKept), nullptr);
        visit("home-results-not-kept");
        EXPECT_NE(labelWithText(topDialog(), ZHomeDialog::kResultsNotKept), nullptr) << "after the resizes";
    }
}

// A window resized or a page turned, on every screen: each follows through 800 × 600, 1920 × 1080,
// 2400 × 1080 and back to 1280 × 800 as it would have been laid out at launch, and the name typed so far
// stays in the name box.
TEST_F(Layout, EveryScreenFollowsTheWindowThroughSizeChanges) {
    m_throughResizes = true;
    m_room = {2400, 1080};
    walkBeforeTheRace({1280, 800});
    walkAfterTheRace({1280, 800}, "Basic", 1, 100.0, "race-end-new-course");
    tapButton("Save your time");
    runSlide();
    ZDialogToRequestUserName* nameDialog = topDialogAs<ZDialogToRequestUserName>();
    ASSERT_NE(nameDialog, nullptr);
    tap(nameDialog->nameEditBox());
    host().typeText("Ann");
    visit("player-name");
    ASSERT_EQ(topDialogAs<ZDialogToRequestUserName>(), nameDialog);
    ASSERT_NE(nameDialog->nameEditBox(), nullptr);
    EXPECT_EQ(nameDialog->nameEditBox()->getText(), "Ann");
    EXPECT_NE(nameDialog->nameEditBox()->getParent(), nullptr) << "the name box is on the stage";
    EXPECT_TRUE(nameDialog->nameEditBox()->isEditing()) << "the keyboard stays up";
    host().typeText("e");
    EXPECT_EQ(nameDialog->nameEditBox()->getText(), "Anne");
    tapButton("Save");
    runSlide();
    visit("best-results-after-save");

    launch([] { return new ZAbstractSceneLayer(); }, {1280, 800});
    ZRaceScene::loadGraphics();
    sceneLayer()->pushDialog(ZPauseRaceDialog::create(
        sceneLayer(), static_cast<eng::CallbackFunction>(&ZAbstractSceneLayer::setHomeScene),
        static_cast<eng::CallbackFunction>(&ZAbstractSceneLayer::setHomeScene)));
    runFrames(2);
    visit("pause");
}

}  // namespace
