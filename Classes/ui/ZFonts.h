// The game's four TrueType fonts and its text sizes. A size is the window width over a fixed divisor,
// so text keeps its proportion to the screen on every device.
#pragma once

#include <string>

class ZFonts {
public:
    ZFonts() = delete;

    // "fonts/" + name + ".ttf".
    static std::string composeFontPath(const char* name);
    // The window width (design units, read on every call) divided by `divisor`.
    static float fontSize(float divisor);

    // Each path is composed once and stays valid for the whole run.
    static const char* appTitleFontName();
    static const char* messageFontName();
    static const char* floatingMessageFontName();
    static const char* titleFontName();
    static const char* buttonFontName();

    static float appTitleFontSize();
    static float titleFontSize();
    static float buttonFontSize();
    static float greatMessageFontSize();
    static float infoFontSize();
    static float messageFontSize();
    static float smallMessageFontSize();
    // Start and finish labels keep one size whatever the window.
    static float lineFontSize();
};
