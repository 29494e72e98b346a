// The program's float functions (engine/src/core/FloatMath.cpp) are the ones every caller gets, Box2D's
// shared library included, and they are as good as the C library's: within one unit in the last place
// of glibc's everywhere, the same bits almost everywhere, and the C library's answers at zeros,
// infinities and NaNs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#if defined(__GLIBC__)
#include <dlfcn.h>
#endif

namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

TEST(FloatMath, SincosGivesWhatSinAndCosGive) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> angle(-100.f, 100.f);
    for (int i = 0; i < 10000; ++i) {
        const float x = angle(random);
        float s = 0.f, c = 0.f;
        sincosf(x, &s, &c);
        ASSERT_TRUE(sameBits(s, sinf(x)) && sameBits(c, cosf(x))) << x;
    }
}

TEST(FloatMath, ZerosInfinitiesAndNaNsAreTheCLibrarysAnswers) {
    EXPECT_TRUE(sameBits(sinf(-0.f), -0.f));
    EXPECT_TRUE(sameBits(sinf(0.f), 0.f));
    EXPECT_EQ(cosf(-0.f), 1.f);
    EXPECT_TRUE(std::isnan(sinf(kInf)) && std::isnan(cosf(-kInf)) && std::isnan(sinf(kNaN)));
    EXPECT_TRUE(sameBits(atan2f(0.f, 0.f), 0.f));
    EXPECT_TRUE(sameBits(atan2f(-0.f, 0.f), -0.f));
    EXPECT_EQ(atan2f(0.f, -0.f), static_cast<float>(M_PI));
    EXPECT_EQ(atan2f(-0.f, -1.f), -static_cast<float>(M_PI));
    EXPECT_EQ(atan2f(1.f, 0.f), static_cast<float>(M_PI_2));
    EXPECT_EQ(atan2f(-kInf, kInf), -static_cast<float>(M_PI_4));
    EXPECT_EQ(atan2f(kInf, -kInf), static_cast<float>(3 * M_PI_4));
    EXPECT_TRUE(sameBits(atan2f(-3.f, kInf), -0.f));
    EXPECT_TRUE(std::isnan(atan2f(kNaN, 1.f)));
    EXPECT_EQ(acosf(1.f), 0.f);
    EXPECT_EQ(acosf(-1.f), static_cast<float>(M_PI));
    EXPECT_TRUE(std::isnan(acosf(1.0000001f)));
    EXPECT_EQ(expf(0.f), 1.f);
    EXPECT_EQ(expf(89.f), kInf);
    EXPECT_EQ(expf(-105.f), 0.f);
    EXPECT_EQ(expf(-kInf), 0.f);
    EXPECT_EQ(hypotf(kInf, kNaN), kInf);
    EXPECT_EQ(hypotf(3.f, 4.f), 5.f);
    EXPECT_EQ(hypotf(3e38f, 3e38f), kInf);
}

#if defined(__GLIBC__)
// Only the comparison with glibc counts units in the last place.
int64_t orderedBits(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? -static_cast<int64_t>(bits & 0x7fffffff) : bits;
}

// Units in the last place between two floats; both NaN is 0.
int64_t ulpsApart(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
    return std::llabs(orderedBits(a) - orderedBits(b));
}

using Unary = float (*)(float);
using Binary = float (*)(float, float);

void* libm() {
    static void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

TEST(FloatMath, TheProgramsDefinitionsAreTheOnesBoundForEveryone) {
    for (const char* name : {"sinf", "cosf", "sincosf", "atan2f", "acosf", "expf", "hypotf"}) {
        void* bound = dlsym(RTLD_DEFAULT, name);
        Dl_info info{};
        ASSERT_NE(dladdr(bound, &info), 0) << name;
        void* own = dlsym(libm(), name);
        EXPECT_NE(bound, own) << name << " is the C library's";
    }
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "sinf"), reinterpret_cast<void*>(&sinf));
}

struct Sweep {
    const char* name;
    float low, high;
    long double (*reference)(long double);
};

// Against the correctly rounded value (worked out in long double, 64 bits of mantissa, then rounded to
// float) and glibc's over many arguments: ours is the correctly rounded float at every sampled argument
// (it can miss only within about 1e-16 of a halfway point) and never more than one unit from glibc's,
// which is off by one unit at up to one argument in six (atan2f).
TEST(FloatMath, CorrectlyRoundedAndWithinOneUnitOfGlibc) {
    static_assert(std::numeric_limits<long double>::digits >= 64, "the reference needs 64-bit long doubles");
    ASSERT_NE(libm(), nullptr);
    std::mt19937 random(11);
    const Sweep unary[] = {{"sinf", -20.f, 20.f, sinl},  {"sinf", -2e5f, 2e5f, sinl},
                           {"cosf", -20.f, 20.f, cosl},  {"cosf", -2e5f, 2e5f, cosl},
                           {"acosf", -1.f, 1.f, acosl},  {"expf", -100.f, 88.f, expl},
                           {"expf", -1e-3f, 1e-3f, expl}};
    for (const Sweep& s : unary) {
        const auto glibc = reinterpret_cast<Unary>(dlsym(libm(), s.name));
        const auto ours = reinterpret_cast<Unary>(dlsym(RTLD_DEFAULT, s.name));
        std::uniform_real_distribution<float> argument(s.low, s.high);
        for (int i = 0; i < 100000; ++i) {
            const float x = argument(random);
            const float got = ours(x);
            ASSERT_TRUE(sameBits(got, static_cast<float>(s.reference(x)))) << s.name << "(" << x << ")";
            ASSERT_LE(ulpsApart(got, glibc(x)), 1) << s.name << "(" << x << ")";
        }
    }
    const auto glibcAtan2 = reinterpret_cast<Binary>(dlsym(libm(), "atan2f"));
    const auto glibcHypot = reinterpret_cast<Binary>(dlsym(libm(), "hypotf"));
    std::uniform_real_distribution<float> argument(-50.f, 50.f);
    for (int i = 0; i < 100000; ++i) {
        const float y = argument(random);
        const float x = argument(random);
        ASSERT_TRUE(sameBits(atan2f(y, x), static_cast<float>(atan2l(y, x))))
            << "atan2f(" << y << ", " << x << ")";
        ASSERT_LE(ulpsApart(atan2f(y, x), glibcAtan2(y, x)), 1) << "atan2f(" << y << ", " << x << ")";
        ASSERT_TRUE(sameBits(hypotf(y, x), static_cast<float>(hypotl(y, x))))
            << "hypotf(" << y << ", " << x << ")";
        ASSERT_LE(ulpsApart(hypotf(y, x), glibcHypot(y, x)), 1) << "hypotf(" << y << ", " << x << ")";
    }
}
#endif

}  // namespace
