/*
 * Turns font names into file paths and the window width into text sizes. The path getters each
 * compose their string once and hand out a pointer into it, while the size getters other than
 * lineFontSize pass a fixed divisor to fontSize, so a larger divisor means smaller text.
 */
#include "ui/ZFonts.h"

#include "engine/SceneManager.h"

namespace {
constexpr const char* kTitleOfGameFont = "commando";
constexpr const char* kMessageFont = "DejaVuSansMono";
constexpr const char* kBoldFont = "DejaVuSansMono-Bold";
constexpr const char* kBoldObliqueFont = "DejaVuSansMono-BoldOblique";
constexpr float kLineFontSize = 40.f;
}  // namespace

// `name` is a bare file name without folder or extension, and must not be null because it is
// appended as a C string.
std::string ZFonts::composeFontPath(const char* name) {
    return std::string("fonts/") + name + ".ttf";
}

float ZFonts::fontSize(float divisor) {
    // In a window 960 wide, the divisor 24 gives 40 and 48 gives 20.
    return eng::SceneManager::instance().getWinSize().width / divisor;
}

// Function-local statics: built on the first call under the compiler's one-time guard, kept until exit.
const char* ZFonts::appTitleFontName() {
    // The string has to outlive the call: the returned pointer leads into its buffer and would
    // dangle if it were an ordinary local.
    static const std::string path = composeFontPath(kTitleOfGameFont);
    return path.c_str();
}

const char* ZFonts::messageFontName() {
    static const std::string path = composeFontPath(kMessageFont);
    return path.c_str();
}

const char* ZFonts::floatingMessageFontName() {
    static const std::string path = composeFontPath(kBoldFont);
    return path.c_str();
}

const char* ZFonts::titleFontName() {
    static const std::string path = composeFontPath(kBoldObliqueFont);
    return path.c_str();
}

const char* ZFonts::buttonFontName() {
    static const std::string path = composeFontPath(kBoldFont);
    return path.c_str();
}

float ZFonts::appTitleFontSize() {
    return fontSize(10.f);
}

float ZFonts::titleFontSize() {
    return fontSize(24.f);
}

float ZFonts::buttonFontSize() {
    return fontSize(24.f);
}

float ZFonts::greatMessageFontSize() {
    return fontSize(32.f);
}

float ZFonts::infoFontSize() {
    return fontSize(34.f);
}

float ZFonts::messageFontSize() {
    return fontSize(36.f);
}

float ZFonts::smallMessageFontSize() {
    return fontSize(48.f);
}

float ZFonts::lineFontSize() {
    return kLineFontSize;
}
