// The race's analytics events as the analytics plug-in keeps them. Each case runs in a child process,
// because the plug-in, once loaded, stays with the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ZAnalytics.h"
#include "common/WebSkip.h"
#include "game/race_fixtures.h"
#include "race/ZBasicCourse.h"
#include "race/ZRaceAgainstTime.h"

namespace {

// Drives short races against time on the Basic course and checks the event lines they leave in
// analytics.jsonl in the fixture's folder. Each child loads the plug-in before it builds a race,
// steps the race to its end, then reads the file back. The comparison is made inside the child, so
// its exit status is all that the parent test sees.
class RaceAnalytics : public FreshStoreTest {
protected:
    // Keeps the file's order and skips lines of other kinds, so an index counts events only. A
    // file that cannot be opened gives an empty list.
    std::vector<std::string> eventLines() const {
        std::vector<std::string> lines;
        std::ifstream file(m_folder + "/analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            if (line.find("\"kind\":\"event\"") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    static bool contains(const std::string& line, const std::string& part) {
        return line.find(part) != std::string::npos;
    }
};

// The two seconds run before the stopwatch starts do not count: the reported time is 00:42.52, not
// 00:44.52.
TEST_F(RaceAnalytics, ARaceAnnouncesItsStartAndItsEndWithTheLevelCountedFromZero) {
#if !GTEST_HAS_DEATH_TEST
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
#else
    // The inner block destroys the race before the file is read. The size is tested first, so a
    // missing event fails the case instead of indexing past the end.
    EXPECT_EXIT(
        {
            ZAnalytics::loadAnalyticsPlugin();
            {
                ZRaceAgainstTime race(new ZBasicCourse());
                race.startRace();
                runRaceSteps(race, 2.0);
                race.startStopWatch();
                runRaceSteps(race, 42.52);
                race.endRace(race.boat());
            }
            const std::vector<std::string> lines = eventLines();
            const bool ok =
                lines.size() == 3 &&
                contains(lines[0], "\"name\":\"new race\",\"parameters\":{\"course\":\"Basic\"}") &&
                contains(lines[1], "\"name\":\"race start\",\"parameters\":{\"course\":\"Basic\"}") &&
                contains(lines[2],
                         "\"name\":\"race end\",\"parameters\":{\"course\":\"Basic\",\"level\":\"0\","
                         "\"status\":\"terminated with success\",\"time\":\"00:42.52\"}");
            _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#endif
}

TEST_F(RaceAnalytics, AnArrivalOverTheLimitReportsItsLevelAndTheTimeout) {
    // With 1 stored as the last passed level, the end event carries level 2.
    store().setIntegerForKey("Basic-lastPassedLevel", 1);
#if !GTEST_HAS_DEATH_TEST
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
#else
    // Without startRace two events are expected, so the end is at index 1; 170 seconds read as
    // 02:50.00.
    EXPECT_EXIT(
        {
            ZAnalytics::loadAnalyticsPlugin();
            {
                ZRaceAgainstTime race(new ZBasicCourse());
                race.startStopWatch();
                runRaceSteps(race, 170.0);
                race.endRace(race.boat());
            }
            const std::vector<std::string> lines = eventLines();
            const bool ok = lines.size() == 2 &&
                            contains(lines[1],
                                     "\"level\":\"2\",\"status\":\"terminated with failure for timeout\","
                                     "\"time\":\"02:50.00\"");
            _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
