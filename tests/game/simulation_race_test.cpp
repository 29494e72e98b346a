// Whole races sailed by the autopilot in the headless runner, on the shipped courses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RaceRunner.h"
#include "ZRace.h"

namespace {

TEST(AutopilotRace, BasicLevelZeroSeedSevenFinishesWithinTheLimit) {
    RaceRunOptions options;
    options.course = "Basic";
    options.level = 0;
    options.seed = 7;
    const RaceRunResult result = RaceRunner::run(options);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(result.statusText, "terminated with success");
    EXPECT_EQ(result.buoysRounded, 4);
    EXPECT_EQ(result.buoysInPath, 4);
    EXPECT_LE(result.raceSeconds, 160.0);
    EXPECT_GT(result.ticks, 0);
    // One position per frame in which the race stepped: every step but the few that share a frame.
    EXPECT_LE(result.track.size(), static_cast<size_t>(result.ticks));
    EXPECT_GE(result.track.size(), static_cast<size_t>(result.ticks) * 3 / 4);
    // The line names what happened.
    const std::string line = RaceRunner::summaryLine(result);
    // Given position 0, rfind can match only at the start of the line, so this is a prefix test
    // that leaves the tick count after it open.
    EXPECT_EQ(line.rfind("terminated with success " + result.raceTimeText + " buoys 4/4 ticks ", 0), 0u)
        << line;
}

TEST(AutopilotRace, SameSeedSameRace) {
    RaceRunOptions options;
    options.course = "Triangle";
    options.seed = 3;
    // Both races run in the same process, so this also shows that the first leaves nothing behind
    // that alters the second.
    const RaceRunResult first = RaceRunner::run(options);
    const RaceRunResult second = RaceRunner::run(options);
    ASSERT_TRUE(first.ran);
    EXPECT_EQ(first.raceTimeText, second.raceTimeText);
    EXPECT_EQ(first.ticks, second.ticks);
    EXPECT_EQ(first.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(first.buoysRounded, 3);
}

TEST(AutopilotRace, TimeCapStopsAnUnsteeredRace) {
    RaceRunOptions options;
    // Nothing steers the boat, so whether it has crossed the start line when the cap is reached is
    // left open, and both states are accepted.
    options.autopilot = false;
    options.timeCapSeconds = 20.;
    const RaceRunResult result = RaceRunner::run(options);
    ASSERT_TRUE(result.ran);
    EXPECT_TRUE(result.status == RACE_NOT_YET_STARTED || result.status == RACE_IN_EXECUTION)
        << result.statusText;
    EXPECT_EQ(result.buoysRounded, 0);
    // 20 s of frames give 20 s of fixed 0.04 s race steps, whatever the frame rate.
    EXPECT_LE(result.ticks, 501);
    EXPECT_GE(result.ticks, 499);
    // A race that did not finish returns 1, the same as one that could not be set up.
    EXPECT_EQ(runHeadlessRace(options), 1);
}

class FrameCappedRace : public testing::TestWithParam<int> {};

TEST_P(FrameCappedRace, RunsExactlyTheFramesAsked) {
    RaceRunOptions options;
    options.autopilot = false;
    // Seconds at 60 frames per second, as a caller counts them: within rounding of the engine's interval.
    options.timeCapSeconds = GetParam() / 60.0;
    const RaceRunResult result = RaceRunner::run(options);
    ASSERT_TRUE(result.ran);
    // The count has to be exact. 100 / 60.0 has no exact binary value, and the rounding must
    // neither drop the last frame nor add one more.
    EXPECT_EQ(result.frames, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Counts, FrameCappedRace, testing::Values(1, 3, 100, 250));

// Either the course name or the level is refused. Names are matched by case, since "basic" fails
// at level 0 where "Basic" runs. Levels are refused on both sides of the range: -1 for Triangle, 3
// for Basic.
struct Refused {
    const char* course;
    int level;
};

class RefusedRace : public testing::TestWithParam<Refused> {};

TEST_P(RefusedRace, IsNotSetUp) {
    RaceRunOptions options;
    options.course = GetParam().course;
    options.level = GetParam().level;
    const RaceRunResult result = RaceRunner::run(options);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(RaceRunner::summaryLine(result), "race could not be set up");
    EXPECT_EQ(runHeadlessRace(options), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRace,
                         testing::Values(Refused{"Atlantic", 0}, Refused{"basic", 0}, Refused{"Basic", 3},
                                         Refused{"Triangle", -1}, Refused{"Quad", 2}));

TEST(AutopilotRace, TrackPictureIsWritten) {
    // The process number keeps test processes that run at the same time from writing to the same
    // file.
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("brisavel-track-" + std::to_string(getpid()) + ".png");
    RaceRunOptions options;
    options.trackPath = picture.string();
    const RaceRunResult result = RaceRunner::run(options);
    EXPECT_TRUE(result.trackWritten);
    // file_size throws when the file is missing, so the test has to end here in that case.
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    std::filesystem::remove(picture);
}

}  // namespace
