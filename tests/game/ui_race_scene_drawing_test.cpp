// Drawing reads the game, never moves it: a race drawn every frame (particles, sprites, labels made
// into pictures) ends exactly as the same race never drawn, for the same seed.
#include <gtest/gtest.h>

#include "racerunner/RaceRunner.h"

namespace {

struct DrawnCase {
    const char* course;
    long seed;
};

class DrawnRace : public testing::TestWithParam<DrawnCase> {};

RaceRunResult sail(const DrawnCase& c, bool drawn) {
    RaceRunOptions options;
    options.course = c.course;
    options.seed = c.seed;
    options.autopilot = true;
    options.drawEveryFrame = drawn;
    // A small frame keeps the drawing quick; both runs have the same one.
    options.pixelWidth = 192;
    options.pixelHeight = 128;
    options.timeCapSeconds = 45.;
    return RaceRunner::run(options);
}

TEST_P(DrawnRace, EndsExactlyAsTheSameRaceNeverDrawn) {
    const RaceRunResult hidden = sail(GetParam(), false);
    const RaceRunResult drawn = sail(GetParam(), true);
    ASSERT_TRUE(hidden.ran);
    ASSERT_TRUE(drawn.ran);
    EXPECT_EQ(drawn.status, hidden.status);
    EXPECT_EQ(drawn.raceTimeText, hidden.raceTimeText);
    EXPECT_EQ(drawn.ticks, hidden.ticks);
    EXPECT_EQ(drawn.extraSeconds, hidden.extraSeconds);
    ASSERT_EQ(drawn.track.size(), hidden.track.size());
    // Bit for bit: the same positions, not merely close ones.
    size_t differing = 0;
    for (size_t i = 0; i < drawn.track.size(); ++i) differing += drawn.track[i] == hidden.track[i] ? 0 : 1;
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(hidden.ticks, 1000) << "long enough for objects to come and go";
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrawnRace, testing::Values(DrawnCase{"Olympic", 42}),
                         [](const testing::TestParamInfo<DrawnCase>& param) {
                             return std::string(param.param.course) + std::to_string(param.param.seed);
                         });

}  // namespace
