#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/race_fixtures.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBasicCourse.h"
#include "race/ZCourseSequence.h"
#include "race/ZRaceLevel.h"
#include "race/ZTriangleCourse.h"

namespace {

class CourseSequence : public FreshStoreTest {
protected:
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

TEST_F(CourseSequence, CoursesInPlayOrderWithTheirStatus) {
    ZCourseSequence sequence;
    const std::vector<ZAbstractCourse*> courses = sequence.getCourses();
    ASSERT_EQ(courses.size(), 4u);
    const char* names[] = {"Basic", "Triangle", "Quad", "Olympic"};
    const ZCourseStatus statuses[] = {COURSE_AVAILABLE, COURSE_AVAILABLE, COURSE_COMING_SOON,
                                      COURSE_COMING_SOON};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(courses[i]->getCourseName(), names[i]);
        EXPECT_EQ(courses[i]->getCourseStatus(), statuses[i]);
    }
    EXPECT_STREQ(courses[1]->tileMapFileName(), "TileMaps/sailingField_triangle.tmx");
    EXPECT_STREQ(courses[1]->courseImageNameForButton(), "TriangeCourseButton.png");
}

TEST_F(CourseSequence, NothingPassedOpensOnlyTheFirstCourse) {
    ZCourseSequence sequence;
    EXPECT_EQ(open(sequence), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(playable(sequence), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(sequence.newCourseEnabled(sequence.getCourses()[0]), nullptr);
}

TEST_F(CourseSequence, SomeLevelsOfBasicOpenNothing) {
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
    passAllLevels("Basic", 2);
    passAllLevels("Triangle", 2);
    ZCourseSequence sequence;
    EXPECT_EQ(open(sequence), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(playable(sequence), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(sequence.newCourseEnabled(sequence.getCourses()[1]), nullptr);
}

TEST_F(CourseSequence, OnlyTheCourseJustBeforeCounts) {
    passAllLevels("Triangle", 2);
    ZCourseSequence sequence;
    EXPECT_EQ(open(sequence), (std::vector<bool>{true, false, true, false}));
}

TEST_F(CourseSequence, ProgressIsReadWhenTheSequenceIsMade) {
    ZCourseSequence before;
    passAllLevels("Basic", 2);
    EXPECT_FALSE(before.isCourseOpen(1));
    EXPECT_TRUE(ZCourseSequence().isCourseOpen(1));
}

TEST_F(CourseSequence, TheCourseKeptAliveOutlivesItsSequence) {
    ZAbstractCourse* kept = nullptr;
    {
        ZCourseSequence sequence;
        kept = sequence.getCourses()[1];
        sequence.setCourseToKeepAlive(kept);
    }
    // Still usable (the sanitizer build reports a use after free otherwise), and owned by us now.
    EXPECT_STREQ(kept->getCourseName(), "Triangle");
    delete kept;
}

TEST_F(CourseSequence, PositionsOutsideTheSequenceAreClosed) {
    ZCourseSequence sequence;
    EXPECT_FALSE(sequence.isCourseOpen(4));
    EXPECT_FALSE(sequence.isCoursePlayable(99));
}

}  // namespace
