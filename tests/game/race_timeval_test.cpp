/*
 * Checks the race's helpers on plain values, with no race object needed: the difference of two
 * timevals, the text of a status, and whether a time counts as valued. The subtraction cases run
 * through one parameterised test that looks at the result, the sign returned and what becomes of
 * the inputs.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "race/ZRace.h"

namespace {

// One number per instant, so different spellings compare equal: {3, 2500000} and {5, 500000} both
// give 5500000.
long long microseconds(timeval t) {
    return static_cast<long long>(t.tv_sec) * 1000000LL + t.tv_usec;
}

// `negative` is the return value expected: 1 when x is earlier than y, 0 otherwise, equal times
// included.
struct SubtractCase {
    timeval x;
    timeval y;
    timeval expected;
    int negative;
};

// Readable test names and failure messages.
void PrintTo(const SubtractCase& c, std::ostream* os) {
    *os << "(" << c.x.tv_sec << "," << c.x.tv_usec << ") - (" << c.y.tv_sec << "," << c.y.tv_usec << ")";
}

class TimevalSubtract : public testing::TestWithParam<SubtractCase> {};

TEST_P(TimevalSubtract, GivesNormalisedDifferenceAndSign) {
    const SubtractCase& c = GetParam();
    // Copies, because the function takes pointers and rewrites y, while the case itself is const.
    timeval x = c.x;
    timeval y = c.y;
    // Starts with values no case expects, so a field left unwritten is noticed.
    timeval result{123, 456};
    EXPECT_EQ(timeval_subtract(&result, &x, &y), c.negative);
    EXPECT_EQ(result.tv_sec, c.expected.tv_sec);
    EXPECT_EQ(result.tv_usec, c.expected.tv_usec);
    EXPECT_GE(result.tv_usec, 0);
    EXPECT_LT(result.tv_usec, 1000000);
    // y is normalised in place but still denotes the same instant; x is untouched.
    EXPECT_EQ(microseconds(y), microseconds(c.y));
    EXPECT_EQ(x.tv_sec, c.x.tv_sec);
    EXPECT_EQ(x.tv_usec, c.x.tv_usec);
}

// The second case borrows a second: 10.1 - 4.2 is 5 s and 900000. In the fifth, -6.3 s becomes -7
// s plus 700000, as microseconds never go negative.
INSTANTIATE_TEST_SUITE_P(Cases, TimevalSubtract,
                         testing::Values(SubtractCase{{10, 500000}, {4, 200000}, {6, 300000}, 0},
                                         SubtractCase{{10, 100000}, {4, 200000}, {5, 900000}, 0},
                                         SubtractCase{{10, 0}, {10, 0}, {0, 0}, 0},
                                         SubtractCase{{4, 0}, {10, 0}, {-6, 0}, 1},
                                         SubtractCase{{4, 200000}, {10, 500000}, {-7, 700000}, 1},
                                         // Not normalised inputs still give a normalised result.
                                         SubtractCase{{10, 0}, {3, 2500000}, {4, 500000}, 0},
                                         SubtractCase{{5, 1000000}, {2, 0}, {4, 0}, 0},
                                         SubtractCase{{5, 2500000}, {2, 0}, {5, 500000}, 0}));

TEST(RaceStatusText, NamesEveryStatusAndNothingElse) {
    EXPECT_EQ(ZRace::raceStatusText(RACE_NOT_DEFINED), "not defined");
    EXPECT_EQ(ZRace::raceStatusText(RACE_NOT_YET_STARTED), "not yet started");
    EXPECT_EQ(ZRace::raceStatusText(RACE_IN_EXECUTION), "in execution");
    EXPECT_EQ(ZRace::raceStatusText(RACE_TERMINATED_WITH_SUCCESS), "terminated with success");
    EXPECT_EQ(ZRace::raceStatusText(RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT),
              "terminated with failure for timeout");
    // Numbers that are no status, here one on either side, give an empty text.
    EXPECT_EQ(ZRace::raceStatusText(-1), "");
    EXPECT_EQ(ZRace::raceStatusText(5), "");
}

TEST(RaceTimeValued, NeedsPositiveSecondsOrMicroseconds) {
    EXPECT_FALSE(ZRace::timeValued({0, 0}));
    EXPECT_FALSE(ZRace::timeValued({-2, 0}));
    EXPECT_TRUE(ZRace::timeValued({0, 1}));
    EXPECT_TRUE(ZRace::timeValued({1, 0}));
    // The fields are tested separately, so -2.5 s counts as valued through its microseconds, while
    // {-2, 0} does not.
    EXPECT_TRUE(ZRace::timeValued({-3, 500000}));
}

}  // namespace
