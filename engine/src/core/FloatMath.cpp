// The float functions that the race's simulation and Box2D call (sinf, cosf, sincosf, atan2f, acosf,
// expf, hypotf), defined here so that every build uses these and not its C library's: glibc's and
// musl's differ in the last bit for about one argument in a hundred, which made the same race drift
// apart on the desktop and in the browser. Defined under the C library's names, they take the place of
// the library's in the whole program: the linker resolves the program's own calls to them, and on the
// desktop the dynamic linker binds Box2D's shared library to them too (a program's definitions come
// first); the web build links Box2D statically, so the C library's are never linked in.
//
// Each is worked out in double precision from the float argument, with the range reductions and series
// below and nothing but IEEE double arithmetic (the build turns FMA contraction off), then rounded once
// to float: the same bits on every IEEE machine, and the correctly rounded float but for arguments whose
// exact value lies within about 1e-16 of a halfway point between two floats.
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiOver2 = 1.57079632679489655800e+00;
constexpr double kPiOver4 = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// π/2 in three parts, the first two of 33 bits: n × each of them is exact for |n| < 2^20.
constexpr double kPiOver2Part1 = 1.57079632673412561417e+00;
constexpr double kPiOver2Part2 = 6.07710050630396597660e-11;
constexpr double kPiOver2Part3 = 2.02226624879595063154e-21;
constexpr double kTwoPi = 6.28318530717958623200e+00;
// Below this the quotient by π/2 has at most 20 bits.
constexpr double kLargestDirectlyReduced = 1.6e6;
// ln 2 in two parts, the first with its low bits zero: k × it is exact for |k| < 2^11.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
// expf overflows above this and is below half the least subnormal float under the other.
constexpr double kExpOverflow = 88.8;
constexpr double kExpUnderflow = -104.0;

// Horner's rule over `coefficients`, highest power first, in z.
template <size_t N>
double polynomial(const double (&coefficients)[N], double z) {
    double p = coefficients[0];
    for (size_t i = 1; i < N; ++i) p = p * z + coefficients[i];
    return p;
}

// sin and cos of |r| ≤ π/4 by their Taylor series (the first term left out is below 1e-19).
double sinKernel(double r) {
    static constexpr double kSin[] = {
        1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0,
        1.0 / 362880.0,          -1.0 / 5040.0,          1.0 / 120.0,        -1.0 / 6.0};
    const double z = r * r;
    return r + r * z * polynomial(kSin, z);
}

double cosKernel(double r) {
    static constexpr double kCos[] = {-1.0 / 6402373705728000.0,
                                      1.0 / 20922789888000.0,
                                      -1.0 / 87178291200.0,
                                      1.0 / 479001600.0,
                                      -1.0 / 3628800.0,
                                      1.0 / 40320.0,
                                      -1.0 / 720.0,
                                      1.0 / 24.0,
                                      -1.0 / 2.0};
    const double z = r * r;
    return 1.0 + z * polynomial(kCos, z);
}

// x = n × π/2 + r with |r| ≤ about π/4; returns n mod 4. Arguments too large to reduce exactly are first
// taken modulo 2π as a double holds it (exactly, by fmod): less accurate there, the same everywhere.
int reduce(double x, double& r) {
    if (std::fabs(x) <= kPiOver4) {
        r = x;  // keeps the sign of a zero
        return 0;
    }
    if (std::fabs(x) > kLargestDirectlyReduced) x = std::fmod(x, kTwoPi);
    const double n = std::round(x * kTwoOverPi);
    r = ((x - n * kPiOver2Part1) - n * kPiOver2Part2) - n * kPiOver2Part3;
    return static_cast<int>(static_cast<long>(n) & 3);
}

double sinOf(double x) {
    double r = 0.;
    switch (reduce(x, r)) {
        case 0:
            return sinKernel(r);
        case 1:
            return cosKernel(r);
        case 2:
            return -sinKernel(r);
        default:
            return -cosKernel(r);
    }
}

double cosOf(double x) {
    double r = 0.;
    switch (reduce(x, r)) {
        case 0:
            return cosKernel(r);
        case 1:
            return -sinKernel(r);
        case 2:
            return -cosKernel(r);
        default:
            return sinKernel(r);
    }
}

// atan of z ≥ 0: z > 1 through π/2 − atan(1/z), then two halvings of the angle
// (atan z = 2 atan(z / (1 + √(1 + z²)))) bring z to at most tan(π/16) ≈ 0.199, where the series's
// first term left out is below 1e-19.
double atanOfPositive(double z) {
    static constexpr double kAtan[] = {1.0 / 25, -1.0 / 23, 1.0 / 21, -1.0 / 19, 1.0 / 17, -1.0 / 15,
                                       1.0 / 13, -1.0 / 11, 1.0 / 9,  -1.0 / 7,  1.0 / 5,  -1.0 / 3};
    const bool inverted = z > 1.0;
    if (inverted) z = 1.0 / z;
    for (int halving = 0; halving < 2; ++halving) z = z / (1.0 + std::sqrt(1.0 + z * z));
    const double a = 4.0 * (z + z * (z * z) * polynomial(kAtan, z * z));
    return inverted ? kPiOver2 - a : a;
}

// atan2 with the C library's answers for zeros, infinities and NaNs.
double atan2Of(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(x > 0 ? kPiOver4 : 3.0 * kPiOver4, y);
        return std::copysign(x > 0 ? 0.0 : kPi, y);
    }
    if (std::isinf(y)) return std::copysign(kPiOver2, y);
    if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kPiOver2, y);
    const double a = atanOfPositive(std::fabs(y) / std::fabs(x));
    return std::copysign(x > 0 ? a : kPi - a, y);
}

}  // namespace

extern "C" {

float sinf(float x) {
    if (!std::isfinite(x)) return x - x;  // NaN for ±∞, and a NaN passes through
    return static_cast<float>(sinOf(x));
}

float cosf(float x) {
    if (!std::isfinite(x)) return x - x;
    return static_cast<float>(cosOf(x));
}

// The compiler joins a sinf and a cosf of one argument into this: it must give what they give.
void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}

float atan2f(float y, float x) {
    return static_cast<float>(atan2Of(y, x));
}

float acosf(float x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) > 1.f) return std::nanf("");
    const double d = x;
    return static_cast<float>(atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float expf(float x) {
    if (std::isnan(x)) return x;
    if (x > kExpOverflow) return HUGE_VALF;
    if (x < kExpUnderflow) return 0.f;
    static constexpr double kExp[] = {1.0 / 87178291200.0,
                                      1.0 / 6227020800.0,
                                      1.0 / 479001600.0,
                                      1.0 / 39916800.0,
                                      1.0 / 3628800.0,
                                      1.0 / 362880.0,
                                      1.0 / 40320.0,
                                      1.0 / 5040.0,
                                      1.0 / 720.0,
                                      1.0 / 120.0,
                                      1.0 / 24.0,
                                      1.0 / 6.0,
                                      1.0 / 2.0,
                                      1.0,
                                      1.0};
    const double d = x;
    const double k = std::round(d * kInvLn2);
    const double r = (d - k * kLn2Hi) - k * kLn2Lo;
    return static_cast<float>(std::ldexp(polynomial(kExp, r), static_cast<int>(k)));
}

float hypotf(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return HUGE_VALF;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double dx = x;
    const double dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));  // both squares exact in a double
}

}  // extern "C"
