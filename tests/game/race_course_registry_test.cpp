/*
 * Checks that the course registry, the courses it makes and the content hash of a record agree
 * with each other. The first test walks the records, builds a course from each name and compares
 * it with its record; the last one edits copies of a record, and the map file behind it, to see
 * which changes reach the hash. The map it writes lies in the fixture's temporary folder, so no
 * shipped map is touched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "game/race_fixtures.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceLevel.h"

namespace {

class CourseRegistry : public FreshStoreTest {
protected:
    // A copy of a shipped record whose map is a file of the test's own, holding `bytes`.
    ZCourseRecord recordWithMap(const std::string& bytes) const {
        ZCourseRecord record = ZCourseRegistry::shippedRecord("Basic");
        record.tileMapFile = m_folder + "/course.tmx";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a hash reads it.
        std::ofstream(record.tileMapFile, std::ios::binary) << bytes;
        return record;
    }
};

TEST_F(CourseRegistry, EveryRecordMakesItsCourseWithItsLevels) {
    std::set<std::string> names;
    for (const ZCourseRecord& record : ZCourseRegistry::records()) {
        EXPECT_TRUE(names.insert(record.name).second) << "two records named " << record.name;
        std::unique_ptr<ZAbstractCourse> course(ZCourseRegistry::makeCourse(record.name));
        ASSERT_NE(course, nullptr) << record.name;
        EXPECT_EQ(course->getCourseName(), record.name);
        EXPECT_EQ(course->tileMapFileName(), record.tileMapFile);
        ASSERT_FALSE(record.levels.empty()) << record.name;
        // Levels count from 0, so a record with three levels has a highest level of 2.
        EXPECT_EQ(course->getRaceLevel()->getMaxLevel(), int(record.levels.size()) - 1);
        EXPECT_EQ(course->maxTimeAvailableForRaceAgainstTime(), record.levels.front().maxTime());
    }
    EXPECT_EQ(ZCourseRegistry::courseNames().size(), ZCourseRegistry::records().size());
    EXPECT_EQ(ZCourseRegistry::makeCourse("basic"), nullptr) << "names are matched exactly";
    EXPECT_EQ(ZCourseRegistry::record("Atlantic"), nullptr);
}

TEST_F(CourseRegistry, ACourseNameOutlivesItsCourseForTheListsThatKeepIt) {
    // Keeps only the pointer, not a copy of the text, so the check below reads the name after the
    // course is deleted.
    const char* name = nullptr;
    {
        std::unique_ptr<ZAbstractCourse> course(ZCourseRegistry::makeCourse("Triangle"));
        name = course->getCourseName();
    }
    EXPECT_STREQ(name, "Triangle");
}

TEST_F(CourseRegistry, TheContentHashFollowsTheMapAndTheRecord) {
    const ZCourseRecord record = recordWithMap("<map/>");
    const uint64_t hash = ZCourseRegistry::contentHash(record);
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(ZCourseRegistry::contentHash(record), hash) << "the same content, the same hash";
    EXPECT_EQ(ZCourseRegistry::contentHashText(record).size(), 16u);

    ZCourseRecord otherRoute = record;
    otherRoute.route = {0, 1};
    ZCourseRecord otherLimit = record;
    otherLimit.levels.back() = ZRaceLevelConfig(119, 40.0f, 40);
    ZCourseRecord otherName = record;
    otherName.name = "Basic2";
    for (const ZCourseRecord& changed : {otherRoute, otherLimit, otherName}) {
        EXPECT_NE(ZCourseRegistry::contentHash(changed), hash);
    }
    // This overwrites the file that `record` points to as well, so `hash` must be taken earlier.
    // Path and record stay equal; only the bytes differ.
    EXPECT_NE(ZCourseRegistry::contentHash(recordWithMap("<map />")), hash) << "one byte more in the map";

    ZCourseRecord missing = record;
    missing.tileMapFile = m_folder + "/no-such-map.tmx";
    EXPECT_EQ(ZCourseRegistry::contentHash(missing), 0u);
}

}  // namespace
