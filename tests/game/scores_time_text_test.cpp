/*
 * Checks the text the game shows for a race time, from zero past 99 minutes and into negative
 * times, by running one comparison over a table of durations.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "scores/ZStringUtils.h"

namespace {

// The value is seconds plus microseconds, with the microseconds counted upwards even when the
// seconds are negative.
struct TimeTextCase {
    long seconds;
    long microseconds;
    const char* expected;
};

// Readable test names and failure messages.
void PrintTo(const TimeTextCase& c, std::ostream* os) {
    *os << c.seconds << " s " << c.microseconds << " us";
}

class TimeText : public testing::TestWithParam<TimeTextCase> {};

TEST_P(TimeText, WritesMinutesSecondsAndTruncatedHundredths) {
    const TimeTextCase& c = GetParam();
    EXPECT_EQ(ZStringUtils::timeAsStringMMSScc(timeval{c.seconds, c.microseconds}), c.expected);
}

// Hundredths are cut, never rounded: 9999 µs gives .00 and 678901 µs gives .67. Minutes grow to
// three digits at 6000 s, and one microsecond below zero still keeps its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Durations, TimeText,
    testing::Values(TimeTextCase{0, 0, "00:00.00"}, TimeTextCase{125, 678901, "02:05.67"},
                    TimeTextCase{59, 999999, "00:59.99"}, TimeTextCase{60, 0, "01:00.00"},
                    TimeTextCase{160, 0, "02:40.00"}, TimeTextCase{0, 9999, "00:00.00"},
                    TimeTextCase{0, 10000, "00:00.01"}, TimeTextCase{5999, 990000, "99:59.99"},
                    TimeTextCase{6000, 0, "100:00.00"},
                    // A starfish bonus just after the start: -3 s plus 0.5 s on the stopwatch.
                    TimeTextCase{-3, 500000, "-00:02.50"}, TimeTextCase{-1, 0, "-00:01.00"},
                    TimeTextCase{-1, 999999, "-00:00.00"}, TimeTextCase{-63, 0, "-01:03.00"}));

}  // namespace
