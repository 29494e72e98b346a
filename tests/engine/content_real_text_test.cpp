// The shortest real-number text: the same as the standard library's to_chars wherever that exists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "engine/RealText.h"

#ifndef __EMSCRIPTEN__
#include <charconv>
#endif

namespace {

struct RealCase {
    double value;
    const char* text;
};

// The shorter of fixed and scientific notation wins. 1e5 takes five characters as "1e+05" against
// six for "100000", while 0.001 takes five either way and stays fixed. 0x1p70 is also a tie, at 22
// characters, and is written with all its exact digits. 9.999999999999999e22 and 1e23 are the same
// double, hence one text.
TEST(RealText, PrintsTheShortestFormFixedOnATie) {
    const RealCase cases[] = {
        {40, "40"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e20, "1e+20"},
        {123456, "123456"},
        {1e5, "1e+05"},
        {1e16, "1e+16"},
        {0.0001, "1e-04"},
        {0.001, "0.001"},
        {0.00012, "0.00012"},
        {1.5e-7, "1.5e-07"},
        {9.999999999999999e22, "1e+23"},
        {1e23, "1e+23"},
        {3.0e100, "3e+100"},
        {0x1p70, "1180591620717411303424"},
        {0.3, "0.3"},
        {2.0 / 3.0, "0.6666666666666666"},
        {0, "0"},
        {-0.0, "-0"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {64, "64"},
        {1536, "1536"},
        {12.75, "12.75"},
    };
    for (const RealCase& c : cases) EXPECT_EQ(eng::RealText::shortest(c.value), c.text) << c.text;
}

TEST(RealText, SpecialValuesKeepTheirSign) {
    EXPECT_EQ(eng::RealText::shortest(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(eng::RealText::shortest(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(eng::RealText::shortest(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(RealText, EveryTextReadsBackAsTheSameNumber) {
    // The fixed seed makes every run test the same numbers.
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        const uint64_t raw = bits();
        std::memcpy(&value, &raw, sizeof value);
        // NaN never equals itself, so the comparison below would fail for it.
        if (!std::isfinite(value)) continue;
        const std::string text = eng::RealText::shortest(value);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

#ifndef __EMSCRIPTEN__
// Random bit patterns cover every exponent; small decimals and powers of two cover the values content
// files hold and the asymmetric gaps below a power of two.
TEST(RealText, MatchesToChars) {
    std::mt19937_64 bits(11);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        const uint64_t raw = bits();
        std::memcpy(&value, &raw, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    // From the smallest subnormal, 2^-1074, to the largest finite power of two.
    for (int i = -1074; i <= 1023; ++i) values.push_back(std::ldexp(1.0, i));
    // Two-decimal values from 0 to 49.99.
    for (int i = 0; i < 5000; ++i) values.push_back(double(i) / 100.0);
    for (const double value : values) {
        char text[40];
        const auto result = std::to_chars(text, text + sizeof text, value);
        // to_chars writes no terminating zero, so result.ptr marks where the text ends.
        ASSERT_EQ(eng::RealText::shortest(value), std::string(text, result.ptr));
    }
}
#endif

}  // namespace
