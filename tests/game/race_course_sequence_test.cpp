/*
 * Checks how stored progress decides which courses are open and which can be played. Tests write
 * the last passed level of a course to the settings store, then build a sequence, which takes in
 * that progress as it is made; the order matters, because later writes do not reach it. Open and
 * playable are asked by position and compared as whole lists, so a wrong neighbour shows up too. A
 * course can be open and still not playable when it is only announced.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/MenuItemImage.h"
#include "engine/SpriteFrameCache.h"
#include "game/race_fixtures.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBasicCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZCourseSequence.h"
#include "race/ZRaceLevel.h"
#include "race/ZRecordCourse.h"
#include "race/ZTriangleCourse.h"

namespace {

class CourseSequence : public FreshStoreTest {
protected:
    // Writes the key "<course>-lastPassedLevel". Levels count from 0, so `lastLevel` is an index:
    // 2 completes a course of three levels, while 1 leaves it unfinished. Call it before making
    // the sequence that should see it.
    void passAllLevels(const char* course, int lastLevel) {
        store().setIntegerForKey(std::string(course) + "-lastPassedLevel", lastLevel);
    }
    static std::vector<bool> playable(const ZCourseSequence& sequence) {
        std::vector<bool> result;
        for (size_t i = 0; i < sequence.getCourses().size(); ++i) {
            result.push_back(sequence.isCoursePlayable(i));
        }
        return result;
    }
    static std::vector<bool> open(const ZCourseSequence& sequence) {
        std::vector<bool> result;
        for (size_t i = 0; i < sequence.getCourses().size(); ++i) {
            result.push_back(sequence.isCourseOpen(i));
        }
        return result;
    }
};

TEST_F(CourseSequence, CoursesComeInTheRegistrysOrder) {
    ZCourseSequence sequence;
    std::vector<std::string> names;
    for (const ZAbstractCourse* course : sequence.getCourses()) {
        names.push_back(course->getCourseName());
    }
    EXPECT_EQ(names, ZCourseRegistry::courseNames());
}

// Passing every level of a course opens the next one, to the last: Basic opens Triangle, Triangle
// opens Quad, Quad opens Olympic, and Olympic opens nothing.
TEST_F(CourseSequence, EveryCourseOpensTheNextOneInTurn) {
    // The loop does not clear the store between rounds, so each round adds one finished course to
    // those before it.
    const std::vector<std::string>& names = ZCourseRegistry::courseNames();
    ASSERT_GE(names.size(), 4u);
    for (size_t passed = 0; passed < names.size(); ++passed) {
        SCOPED_TRACE(names[passed]);
        // This first object serves only to look up the highest level, which is the value stored as
        // passed.
        std::unique_ptr<ZAbstractCourse> raced(ZCourseRegistry::makeCourse(names[passed]));
        passAllLevels(names[passed].c_str(), raced->getRaceLevel()->getMaxLevel());
        ZCourseSequence sequence;
        // Made again now that the store holds the final level, so the raced course and the
        // sequence are both built with the same progress in place.
        raced.reset(ZCourseRegistry::makeCourse(names[passed]));
        const ZAbstractCourse* opened = sequence.newCourseEnabled(raced.get());
        if (passed + 1 < names.size()) {
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->getCourseName(), names[passed + 1]);
            EXPECT_TRUE(sequence.isCoursePlayable(passed + 1));
        } else {
            EXPECT_EQ(opened, nullptr) << "the last course opens nothing";
        }
    }
}

TEST_F(CourseSequence, NothingPassedOpensOnlyTheFirstCourse) {
    ZCourseSequence sequence;
    EXPECT_EQ(open(sequence), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(playable(sequence), (std::vector<bool>{true, false, false, false}));
    // Being open is not enough to be reported: the first course is open from the start, but
    // finishing nothing enables nothing.
    EXPECT_EQ(sequence.newCourseEnabled(sequence.getCourses()[0]), nullptr);
}

TEST_F(CourseSequence, SomeLevelsOfBasicOpenNothing) {
    // Level 1 is one short of the last level, 2, so the course counts as unfinished.
    passAllLevels("Basic", 1);
    ZCourseSequence sequence;
    EXPECT_EQ(playable(sequence), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(sequence.newCourseEnabled(sequence.getCourses()[0]), nullptr);
}

TEST_F(CourseSequence, AllLevelsOfBasicOpenTriangle) {
    passAllLevels("Basic", 2);
    ZCourseSequence sequence;
    EXPECT_EQ(playable(sequence), (std::vector<bool>{true, true, false, false}));
    // Matched by name: the race's own course object belongs to no sequence.
    ZBasicCourse raced;
    ZAbstractCourse* opened = sequence.newCourseEnabled(&raced);
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened->getCourseName(), "Triangle");
}

TEST_F(CourseSequence, ComingSoonCoursesStayClosedToPlayEvenWhenTheirTurnHasCome) {
    ZCourseRecord announced = ZCourseRegistry::shippedRecord("Quad");
    announced.name = "Announced";
    announced.status = COURSE_COMING_SOON;
    passAllLevels("Basic", 2);
    passAllLevels("Triangle", 2);
    // A hand-made list takes the place of the registry's, with the announced course third. Basic
    // and Triangle are finished, so its turn has come, while Olympic waits behind it.
    ZCourseSequence sequence({ZCourseRegistry::makeCourse("Basic"), ZCourseRegistry::makeCourse("Triangle"),
                              new ZRecordCourse(announced), ZCourseRegistry::makeCourse("Olympic")});
    EXPECT_EQ(open(sequence), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(playable(sequence), (std::vector<bool>{true, true, false, false}));
    // Triangle was finished and the next course is open, yet nothing is returned, because a course
    // that is coming soon cannot be played.
    EXPECT_EQ(sequence.newCourseEnabled(sequence.getCourses()[1]), nullptr);

    // Its button is disabled and carries the overlay; the best results leave it out.
    ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("CommonGraphics.plist"));
    const std::vector<eng::MenuItemImage*> buttons = sequence.prepareMenuItemsToSelectCourseToPlay();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_FALSE(buttons[2]->isEnabled());
    EXPECT_EQ(buttons[2]->getChildren().size(), 1u) << "the coming-soon overlay";
    // Olympic is closed as well but carries no overlay, so the overlay marks the coming-soon
    // status and not a closed course.
    EXPECT_TRUE(buttons[3]->getChildren().empty());
    // Four courses less the announced one; Olympic is still listed although it is closed.
    EXPECT_EQ(sequence.prepareMenuItemsToSelectCourseToViewBestScores().size(), 3u);
    eng::SpriteFrameCache::instance().removeAll();
}

TEST_F(CourseSequence, OnlyTheCourseJustBeforeCounts) {
    // Basic is left unfinished, so Triangle is itself closed while its stored progress opens Quad:
    // the rule looks one course back and not along the whole chain.
    passAllLevels("Triangle", 2);
    ZCourseSequence sequence;
    EXPECT_EQ(open(sequence), (std::vector<bool>{true, false, true, false}));
}

TEST_F(CourseSequence, ProgressIsReadWhenTheSequenceIsMade) {
    ZCourseSequence before;
    passAllLevels("Basic", 2);
    EXPECT_FALSE(before.isCourseOpen(1));
    // A new sequence made after the write sees the progress that `before` missed.
    EXPECT_TRUE(ZCourseSequence().isCourseOpen(1));
}

TEST_F(CourseSequence, TheCourseKeptAliveOutlivesItsSequence) {
    ZAbstractCourse* kept = nullptr;
    {
        ZCourseSequence sequence;
        kept = sequence.getCourses()[1];
        // Must be called while the sequence exists; it exempts this one course when the sequence
        // is destroyed at the end of the block.
        sequence.setCourseToKeepAlive(kept);
    }
    // Still usable (the sanitizer build reports a use after free otherwise), and owned by us now.
    EXPECT_STREQ(kept->getCourseName(), "Triangle");
    delete kept;
}

TEST_F(CourseSequence, PositionsOutsideTheSequenceAreClosed) {
    ZCourseSequence sequence;
    // With four courses the valid positions are 0 to 3, so 4 is the first one outside.
    EXPECT_FALSE(sequence.isCourseOpen(4));
    EXPECT_FALSE(sequence.isCoursePlayable(99));
}

}  // namespace
