#include "engine/RealText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace eng {
namespace {

// `digits` (no point) times 10^(exponent - digits + 1), read back as a double.
double readBack(const std::string& digits, int exponent) {
    const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

// The digits of `mantissa`, `count` of them (count <= 17), or "" when it needs one more (999 + 1).
std::string digitsOf(uint64_t mantissa, int count) {
    std::string text = std::to_string(mantissa);
    return int(text.size()) == count ? text : std::string();
}

// The shortest significant digits (no trailing zeros) that read back as `value` (positive, finite),
// and the decimal exponent of the first digit. At each length the rounded digits come first; just below
// a power of two the gap to the next smaller double is half the gap above, so a neighbour one unit away
// in the last digit can read back where the rounded digits do not.
void shortestDigits(double value, std::string& digits, int& exponent) {
    char text[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
        const std::string_view all(text);
        const size_t e = all.find('e');
        exponent = std::atoi(text + e + 1);
        digits.clear();
        for (size_t i = 0; i < e; ++i)
            if (text[i] != '.') digits += text[i];
        if (precision == 17 || readBack(digits, exponent) == value) break;
        const uint64_t rounded = std::strtoull(digits.c_str(), nullptr, 10);
        const std::string up = digitsOf(rounded + 1, precision);
        const std::string down = rounded > 1 ? digitsOf(rounded - 1, precision) : std::string();
        if (!up.empty() && readBack(up, exponent) == value) {
            digits = up;
            break;
        }
        if (!down.empty() && readBack(down, exponent) == value) {
            digits = down;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string fixedForm(double value, const std::string& digits, int exponent) {
    const int count = int(digits.size());
    if (exponent < 0) return "0." + std::string(size_t(-exponent - 1), '0') + digits;
    if (exponent + 1 >= count) {
        // A whole number prints all its digits exactly, as to_chars does (not the shortest digits padded
        // with zeros): 2^70 is "1180591620717411303424".
        char text[320];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    return digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
}

std::string scientificForm(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

}  // namespace

std::string RealText::shortest(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    std::string digits;
    int exponent = 0;
    shortestDigits(std::fabs(value), digits, exponent);
    const std::string fixed = fixedForm(std::fabs(value), digits, exponent);
    const std::string scientific = scientificForm(digits, exponent);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace eng
