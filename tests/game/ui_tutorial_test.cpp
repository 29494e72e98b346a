// The tutorial and the way into a race: its three pages and their buttons, the settings key that it
// writes as soon as a page is shown (kept across a restart), and the race start dialog's play and help
// buttons, which show the race scene the tutorial holds or the race scene at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ZPlayerSettings.h"
#include "common/TemporaryFolder.h"
#include "engine/MenuItemSprite.h"
#include "engine/SettingsStore.h"
#include "game/ui_fixture.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "ui/ZDialogForSelectCourse.h"
#include "ui/ZHowToPlayDialog.h"
#include "ui/ZInitialDialogForRaceAgainstTime.h"
#include "ui/ZNewRaceScene.h"
#include "ui/ZRaceScene.h"

namespace {

using ui_test::kSlideFrames;

// Fixture for the path from the race start dialog to the race, with or without the tutorial
// between. openRaceStart begins a fresh run up to that dialog, and the tests go on by tapping.
// Whether the tutorial is due depends on a stored setting, so runs given the same user data
// directory see what an earlier run wrote.
class Tutorial : public ui_test::UiTest {
protected:
    static eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

    // The new-race scene with the race start dialog of "Basic" standing still.
    ZInitialDialogForRaceAgainstTime* openRaceStart(const std::string& userDataDirectory = {}) {
        // Without a directory the string is empty; a test that needs settings to outlive a run
        // passes its own folder to every call.
        launch([] { return new ZNewRaceScene(); }, {1280, 800}, userDataDirectory);
        auto* selection = topDialogAs<ZDialogForSelectCourse>();
        // The function returns a value, so it cannot use ASSERT; it returns nullptr instead, and
        // the callers assert on that.
        if (!selection) {
            return nullptr;
        }
        tap(buttonShowing(selection, "BasicCourseButton.png"));
        runFrames(kSlideFrames);
        return topDialogAs<ZInitialDialogForRaceAgainstTime>();
    }

    // The sentences of a page, with the frames of its pictures.
    static std::vector<std::string> pageContent(eng::Node* page) {
        // The texts come first and the picture frames after them, so the last entry is a frame
        // name whenever the page has a picture. Sprites below the page's own level, or showing
        // none of the six frames, add nothing.
        std::vector<std::string> content = texts(page);
        for (eng::Sprite* sprite : nodesOf<eng::Sprite>(page)) {
            if (sprite->getParent() != page) {
                continue;
            }
            for (const char* frame : {"Target.png", "NextBuoy.png", "Swipe.png", "NotSailIntoTheWind.png",
                                      "AvoidScubaDiver.png", "GetStarfish.png"}) {
                if (sprite->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(frame))) {
                    content.push_back(frame);
                }
            }
        }
        return content;
    }
};

TEST_F(Tutorial, PlayOpensTheTutorialWhileItIsDueAndItsPagesLeadToTheRace) {
    ZInitialDialogForRaceAgainstTime* start = openRaceStart();
    ASSERT_NE(start, nullptr);
    // Taken before the tap, because Play moves the race out of the start dialog and start->race()
    // is null afterwards. The pointer then serves to check that the same race reaches the race
    // scene.
    ZRaceAgainstTime* race = start->race();
    ASSERT_TRUE(ZHowToPlayDialog::dialogMustBeShown());
    tapImageButton("PlayButton.png");

    // The tutorial is on top as soon as it is tapped open, before any frame has run; only its
    // slide takes time.
    auto* page1 = topDialogAs<ZHowToPlayDialog>();
    ASSERT_NE(page1, nullptr);
    EXPECT_FALSE(ZHowToPlayDialog::dialogMustBeShown()) << "written as soon as the page is built";
    EXPECT_EQ(start->race(), nullptr) << "the race went to the race scene the tutorial holds";
    // A plain pointer adds no reference; a RefPtr here would make the count below 2.
    ZRaceScene* raceScene = page1->raceScene();
    ASSERT_NE(raceScene, nullptr);
    EXPECT_EQ(raceScene->race(), race);
    EXPECT_EQ(raceScene->referenceCount(), 1u) << "held by the tutorial alone";
    runFrames(kSlideFrames);
    EXPECT_EQ(
        pageContent(page1),
        (std::vector<std::string>{
            "How to play", "Your mission is to complete the sailing course within the allowed time limit",
            "A course consists of one or more laps around a sequence of buoys. Next buoy to round in the "
            "course blinks red",
            "Target.png", "NextBuoy.png"}));
    EXPECT_EQ(buttons(page1), (std::vector<std::string>{"Skip", "Next"}));

    tapButton("Next");
    runFrames(kSlideFrames);
    ZAbstractDialog* page2 = topDialog();
    EXPECT_EQ(pageContent(page2),
              (std::vector<std::string>{"How to play", "Swipe the helm to change your sailing direction",
                                        "Drag right and the boat turns left, as a tiller does.",
                                        "Remember: your boat stops if you sail straight against the wind",
                                        "Swipe.png", "NotSailIntoTheWind.png"}));
    EXPECT_EQ(buttons(page2), (std::vector<std::string>{"Skip", "Next"}));
    // The pages are stacked: page 2 is pushed over page 1, which stays beneath it as its parent.
    EXPECT_EQ(sceneLayer()->parentDialog(), page1);

    tapButton("Next");
    runFrames(kSlideFrames);
    ZAbstractDialog* page3 = topDialog();
    EXPECT_EQ(pageContent(page3),
              (std::vector<std::string>{"How to play", "Avoid penalty when you knock on scubas",
                                        "Collect time bonus", "AvoidScubaDiver.png", "GetStarfish.png"}));
    EXPECT_EQ(buttons(page3), std::vector<std::string>{"Ready? Go sail!"});

    tapButton("Ready? Go sail!");
    runFrames(1);
    // The scene on stage must be the very object the tutorial held, not a second one built for the
    // same race.
    EXPECT_EQ(sceneLayer(), raceScene);
    EXPECT_EQ(raceScene->race(), race);
}

TEST_F(Tutorial, TheHelmsRuleSaysWhichWayTheBoatTurnsInThePlayersSense) {
    ASSERT_NE(openRaceStart(), nullptr);
    for (ZHelmSense helm : {ZHelmSense::Wheel, ZHelmSense::Tiller}) {
        ZPlayerSettings::setHelmSense(helm);
        // The pages are asked for after the setting is written, since the note depends on the helm
        // sense at that moment. Index [1][0] is the first rule of the second page. The loop ends
        // on Tiller, the sense that the page 2 of the test above shows without setting one.
        const ZHowToPlayRule swipe = ZHowToPlayDialog::rulePages()[1][0];
        ASSERT_EQ(swipe.frameName, "Swipe.png");
        EXPECT_EQ(swipe.sentence, "Swipe the helm to change your sailing direction");
        EXPECT_EQ(swipe.note, helm == ZHelmSense::Wheel
                                  ? "Drag right and the boat turns right, as a wheel does."
                                  : "Drag right and the boat turns left, as a tiller does.");
    }
}

TEST_F(Tutorial, TheRulesStandOnRowsNineAndSixteenWithWrappedSentences) {
    ASSERT_NE(openRaceStart(), nullptr);
    tapImageButton("HelpButton.png");
    runFrames(kSlideFrames);
    ZAbstractDialog* page = topDialog();
    // Text positions are counted in rows of 1/24 of the height from the top, the title on row 4
    // and the first rule on row 9.
    const float r = window().height / 24;
    EXPECT_EQ(labelWithText(page, "How to play")->getPosition(), eng::Vec2(768, window().height - 4 * r));
    eng::Label* first = labelWithText(page,
                                      "Your mission is to complete the sailing course within the allowed "
                                      "time limit");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), eng::Vec2(1536 * 3 / 5.f, window().height - 9 * r));
    // The label is 1536 / 1.5 = 1024 wide, and the sentence has to wrap within that. A single line
    // could not be taller than one and a half font sizes, so the height shows that it did.
    EXPECT_EQ(first->getDimensions(), eng::Size(1536 / 1.5f, window().height / 4));
    EXPECT_EQ(first->getHorizontalAlignment(), eng::TextHAlignment::Left);
    EXPECT_GT(first->getTextSize().height, 1.5f * first->getFontSize()) << "wraps onto more than one line";
    EXPECT_LE(first->getTextSize().width, first->getDimensions().width);
    for (eng::Sprite* picture : nodesOf<eng::Sprite>(page)) {
        if (picture->getParent() == page) {
            // One sixth of the width: 1536 / 6 = 256.
            EXPECT_EQ(picture->getPosition().x, 256.f);
        }
    }
}

TEST_F(Tutorial, SkipStartsTheRaceAtOnceAndTheTutorialIsNotDueAgainAfterARestart) {
    const TemporaryFolder device("brisavel-ui");
    ASSERT_TRUE(device.made());
    const std::string folder = device.path() + "/";

    ASSERT_NE(openRaceStart(folder), nullptr);
    tapImageButton("PlayButton.png");
    ASSERT_NE(topDialogAs<ZHowToPlayDialog>(), nullptr);
    tapButton("Skip");  // while page 1 still slides in
    runFrames(1);
    ASSERT_NE(dynamic_cast<ZRaceScene*>(sceneLayer()), nullptr);

    // A new run on the same device.
    ZInitialDialogForRaceAgainstTime* start = openRaceStart(folder);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(ZHowToPlayDialog::dialogMustBeShown());
    ZRaceAgainstTime* race = start->race();
    tapImageButton("PlayButton.png");
    runFrames(1);
    auto* raceScene = dynamic_cast<ZRaceScene*>(sceneLayer());
    ASSERT_NE(raceScene, nullptr);
    EXPECT_EQ(raceScene->race(), race);
    runFrames(30);
    host().backKey();
    EXPECT_TRUE(eng::SceneManager::instance().hasEnded()) << "the back key quits in the middle of a race";

    // The help button still opens it, from page 1.
    start = openRaceStart(folder);
    ASSERT_NE(start, nullptr);
    tapImageButton("HelpButton.png");
    runFrames(kSlideFrames);
    EXPECT_EQ(buttons(topDialog()), (std::vector<std::string>{"Skip", "Next"}));
    const std::vector<std::string> content = pageContent(topDialog());
    // The last entry is the second picture of page 1, which no other page shows.
    EXPECT_EQ(content.back(), "NextBuoy.png");

    // The folder is a local variable and is destroyed when the test body ends, while the host
    // belongs to the fixture and would live longer than the directory it was given.
    m_host.reset();  // before the device's folder goes
}

TEST_F(Tutorial, ADoubleTapOnHelpPushesOneTutorial) {
    ZInitialDialogForRaceAgainstTime* start = openRaceStart();
    ASSERT_NE(start, nullptr);
    eng::MenuItemSprite* help = buttonShowing(start, "HelpButton.png");
    tap(help);
    // No frame runs between the taps, so the second one reaches a start dialog that is already
    // leaving.
    tap(help);
    tap(buttonShowing(start, "PlayButton.png"));  // the start dialog is leaving: its buttons do nothing
    runFrames(kSlideFrames);
    EXPECT_NE(topDialogAs<ZHowToPlayDialog>(), nullptr);
    // Had a second tutorial been pushed, the parent would be the first tutorial and not the start
    // dialog; had Play worked, the scene would be the race scene.
    EXPECT_EQ(sceneLayer()->parentDialog(), start);
    EXPECT_NE(dynamic_cast<ZNewRaceScene*>(sceneLayer()), nullptr);
}

}  // namespace
