// The shortest text that reads back as the same double, in the form std::to_chars gives without a
// format: fixed or scientific, whichever is shorter (fixed on a tie), so 40 prints "40", 1e20 "1e+20"
// and 0.1 "0.1". Written out because some standard libraries we build with lack the floating-point
// to_chars.
#pragma once

#include <string>

namespace eng {

class RealText {
public:
    RealText() = delete;

    static std::string shortest(double value);
};

}  // namespace eng
