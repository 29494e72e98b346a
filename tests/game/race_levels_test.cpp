/*
 * Checks how the last passed level stored for a course decides its current level, time limit and
 * completion, and how passing or resetting levels changes the store. A course takes up the stored
 * value when it is made and then keeps its own progress, so tests fill the store first and make a
 * second course to see what was saved. Recording a pass moves the level in memory, while the store
 * changes only when the write from progressWrite is run on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

#include "game/race_fixtures.h"
#include "race/ZBasicCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZEventSequence.h"
#include "race/ZRaceLevel.h"
#include "race/ZTriangleCourse.h"

namespace {

// The caller owns the new course, and the level object read from it is used only while that course
// lives.
std::unique_ptr<ZAbstractCourse> makeCourse(const std::string& name) {
    return std::unique_ptr<ZAbstractCourse>(ZCourseRegistry::makeCourse(name));
}

struct ProgressCase {
    const char* course;
    std::optional<int> stored;  // nothing stored when empty
    int level;
    long maxTime;
    bool allPassed;
};

// Readable test names and failure messages.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.course << " stored " << (c.stored ? std::to_string(*c.stored) : std::string("nothing"));
}

class LevelProgress : public FreshStoreTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(LevelProgress, StoredValueGivesLevelLimitAndCompletion) {
    const ProgressCase& c = GetParam();
    if (c.stored) {
        // Has to come before the course is made, since a course already made does not follow later
        // changes of the store.
        store().setIntegerForKey(std::string(c.course) + "-lastPassedLevel", *c.stored);
    }
    std::unique_ptr<ZAbstractCourse> course = makeCourse(c.course);
    ZRaceLevel* level = course->getRaceLevel();
    EXPECT_EQ(level->getLevel(), c.level);
    EXPECT_EQ(level->getMaxTimeAvailable(), c.maxTime);
    EXPECT_EQ(course->maxTimeAvailableForRaceAgainstTime(), c.maxTime);
    EXPECT_EQ(level->areAllLevelsPassed(), c.allPassed);
}

// The current level is the one after the last passed, held at the last level: for Basic, 0 gives
// level 1, while 1 and 2 both give level 2. Only the completion flag tells those two apart.
INSTANTIATE_TEST_SUITE_P(
    Courses, LevelProgress,
    testing::Values(ProgressCase{"Basic", std::nullopt, 0, 160, false},
                    ProgressCase{"Basic", -1, 0, 160, false}, ProgressCase{"Basic", 0, 1, 140, false},
                    ProgressCase{"Basic", 1, 2, 120, false}, ProgressCase{"Basic", 2, 2, 120, true},
                    ProgressCase{"Triangle", std::nullopt, 0, 140, false},
                    ProgressCase{"Triangle", 1, 2, 110, false}, ProgressCase{"Triangle", 2, 2, 110, true},
                    ProgressCase{"Quad", 0, 1, 110, false}, ProgressCase{"Quad", 1, 1, 110, true},
                    ProgressCase{"Olympic", std::nullopt, 0, 160, false},
                    ProgressCase{"Olympic", 0, 1, 150, false},
                    // Out of range stored values are limited to −1 … last level.
                    ProgressCase{"Basic", 7, 2, 120, true}, ProgressCase{"Basic", -5, 0, 160, false},
                    ProgressCase{"Quad", 2, 1, 110, true}));

class Levels : public FreshStoreTest {};

TEST_F(Levels, RecordingAPassStoresItAndANewCourseStartsFromThere) {
    ZBasicCourse course;
    ZRaceLevel* level = course.getRaceLevel();
    EXPECT_TRUE(level->recordLevelPassed());
    // The default of 99 is no valid progress, so getting it back shows that the key is still
    // unset.
    EXPECT_EQ(store().getIntegerForKey("Basic-lastPassedLevel", 99), 99) << "stored by its write only";
    level->progressWrite()(store());
    EXPECT_EQ(store().getIntegerForKey("Basic-lastPassedLevel", 99), 0);
    EXPECT_EQ(level->getLevel(), 1);
    // A temporary course reads the store afresh, which proves that the progress outlives the
    // object that recorded it.
    EXPECT_EQ(ZBasicCourse().getRaceLevel()->getLevel(), 1);
    // Other courses keep their own progress.
    EXPECT_EQ(ZTriangleCourse().getRaceLevel()->getLevel(), 0);
}

TEST_F(Levels, RecordingWhenEverythingIsPassedChangesNothing) {
    store().setIntegerForKey("Basic-lastPassedLevel", 2);
    ZBasicCourse course;
    EXPECT_FALSE(course.getRaceLevel()->recordLevelPassed());
    EXPECT_EQ(store().getIntegerForKey("Basic-lastPassedLevel"), 2);
    EXPECT_EQ(course.getRaceLevel()->getLevel(), 2);
}

TEST_F(Levels, ATooLargeStoredValueCountsAsAllPassedAndIsLeftAlone) {
    store().setIntegerForKey("Basic-lastPassedLevel", 7);
    ZBasicCourse course;
    EXPECT_FALSE(course.getRaceLevel()->recordLevelPassed());
    // The value is limited only in memory; the stored 7 is not corrected to 2.
    EXPECT_EQ(store().getIntegerForKey("Basic-lastPassedLevel"), 7);
}

TEST_F(Levels, ANegativeStoredValueRecordsTheFirstLevel) {
    store().setIntegerForKey("Basic-lastPassedLevel", -5);
    ZBasicCourse course;
    EXPECT_TRUE(course.getRaceLevel()->recordLevelPassed());
    course.getRaceLevel()->progressWrite()(store());
    // -5 counts as -1, nothing passed, so the first pass stores 0 and not -4.
    EXPECT_EQ(store().getIntegerForKey("Basic-lastPassedLevel"), 0);
}

TEST_F(Levels, ResetStoresMinusOneButTheObjectKeepsItsProgress) {
    store().setIntegerForKey("Basic-lastPassedLevel", 1);
    ZBasicCourse course;
    course.getRaceLevel()->resetLevels();
    // Unlike a recorded pass, a reset reaches the store at once, without a separate write.
    EXPECT_EQ(store().getIntegerForKey("Basic-lastPassedLevel", 99), -1);
    EXPECT_EQ(course.getRaceLevel()->getLevel(), 2);
    EXPECT_EQ(ZBasicCourse().getRaceLevel()->getLevel(), 0);
}

TEST_F(Levels, EventSequenceIsMadeOnceForTheLevelCurrentAtFirstUse) {
    store().setIntegerForKey("Basic-lastPassedLevel", 0);
    ZBasicCourse course;
    ZEventSequence* sequence = course.getEventSequence();
    ASSERT_NE(sequence, nullptr);
    // A stored 0 makes level 1 current, and its step is 40 / 35, about 1.14.
    EXPECT_FLOAT_EQ(sequence->stepInterval(), 40.0f / 35.0f);
    course.getRaceLevel()->recordLevelPassed();
    // The pass just recorded moves the course on to level 2, yet the same sequence comes back, so
    // a new level needs a new course to get its own.
    EXPECT_EQ(course.getEventSequence(), sequence);
}

}  // namespace
