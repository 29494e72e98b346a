// The course choice's "Add a course", where the host offers to pick course files (the browser): the
// button asks the host, and the files handed back are kept as a player's course, shown at once on the
// course choice with the outcome, or refused with their first problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/ui_fixture.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/SceneTree.h"
#include "ui/ZCourseButtonPages.h"
#include "ui/ZCoursePicker.h"
#include "ui/ZDialogForSelectCourse.h"
#include "ui/ZHomeScene.h"
#include "ui/ZInitialDialogForRaceAgainstTime.h"

namespace {

using ui_test::kSlideFrames;

ZCourseImport::File templateFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(BRISAVEL_DEFAULT_ASSET_DIR) / "CourseTemplate" / name,
                     std::ios::binary);
    return {name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
}

class CoursePicker : public ui_test::UiTest {
protected:
    void TearDown() override {
        ZCoursePicker::setAsk(nullptr);
        UiTest::TearDown();
    }

    // The course choice, with the host offering to pick files (counted in m_asked).
    void openCourseChoice() {
        ZCoursePicker::setAsk([this] { ++m_asked; });
        launch([] { return new ZHomeScene(); });
        tapButton("New Race");
        runFrames(1);
        ASSERT_NE(topDialogAs<ZDialogForSelectCourse>(), nullptr);
    }

    // What the player picked, handed to the game as the host does; whether the course choice said it.
    bool pick(const std::vector<ZCourseImport::File>& files) {
        ZCourseImport::Result result;
        const bool shown = ZCoursePicker::filesPicked(files, result);
        runFrames(1);
        return shown;
    }

    int m_asked = 0;
};

TEST_F(CoursePicker, WithoutAWayToPickFilesTheCourseChoiceHasNoButtonForIt) {
    launch([] { return new ZHomeScene(); });
    tapButton("New Race");
    runFrames(1);
    EXPECT_EQ(buttonWithCaption(topDialog(), ZDialogForSelectCourse::kAddCourseCaption), nullptr);
}

TEST_F(CoursePicker, APickedCourseIsListedAtOnceOnItsPageAndRaced) {
    openCourseChoice();
    tapButton(ZDialogForSelectCourse::kAddCourseCaption);
    EXPECT_EQ(m_asked, 1) << "the button asks the host for files";

    ASSERT_TRUE(pick({templateFile("my-course.tmx"), templateFile("sea_tiles.png")}));
    ZAbstractDialog* choice = topDialogAs<ZDialogForSelectCourse>();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(SceneTree::shown(labelWithText(choice, "\"My course\" is one of your courses now")));
    const std::vector<ZCourseButtonPages*> pages = nodesOf<ZCourseButtonPages>(choice);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(SceneTree::shown(pages[0]->heading())) << "the page of the players' courses is shown";
    eng::MenuItemSprite* card = buttonShowing(choice, "PlayerCourseButton.png");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(SceneTree::shown(card));
    EXPECT_NE(labelWithText(card, "My course"), nullptr);

    tap(card);
    runFrames(kSlideFrames);
    auto* start = topDialogAs<ZInitialDialogForRaceAgainstTime>();
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->race()->course()->getCourseName(), "My course");
}

TEST_F(CoursePicker, ARefusedPickIsSaidWithItsFirstProblemAndAddsNothing) {
    openCourseChoice();
    ASSERT_TRUE(pick({templateFile("my-course.tmx")}));
    ZAbstractDialog* choice = topDialogAs<ZDialogForSelectCourse>();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(SceneTree::shown(labelWithText(
        choice,
        "Not added: my-course.tmx: tileset \"sea\": its picture sea_tiles.png cannot be read, so its "
        "tiles are not drawn: keep it beside the map, as Tiled names it")));
    EXPECT_EQ(buttonShowing(choice, "PlayerCourseButton.png"), nullptr);
    EXPECT_TRUE(ZCourseRegistry::playerCourses().empty());
}

TEST_F(CoursePicker, FilesPickedAwayFromTheCourseChoiceAreKeptAndNotShownThere) {
    openCourseChoice();
    tapImageButton("BackButton.png");
    runFrames(kSlideFrames);
    ASSERT_EQ(topDialogAs<ZDialogForSelectCourse>(), nullptr);
    EXPECT_FALSE(pick({templateFile("my-course.tmx"), templateFile("sea_tiles.png")}));
    EXPECT_EQ(ZCourseRegistry::playerCourses().size(), 1u);
}

}  // namespace
