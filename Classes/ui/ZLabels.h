// The game's text styles. Each factory returns a new label for the caller to add to a layer. Centred
// labels are as large as their text and anchored at their centre; a left-aligned label is positioned by
// its lower-left corner, a right-aligned one by its lower-right corner. Without a colour, text is white.
#pragma once

namespace eng {
class Label;
}

class ZLabels {
public:
    ZLabels() = delete;

    static eng::Label* messageLabel(const char* text);
    static eng::Label* greatMessageLabel(const char* text);
    static eng::Label* smallMessageLabel(const char* text);
    static eng::Label* floatingOrangeMessageLabel(const char* text);
    static eng::Label* floatingGreenMessageLabel(const char* text);
    static eng::Label* messageLabelLeftAligned(const char* text);
    static eng::Label* smallMessageLabelLeftAligned(const char* text);
    static eng::Label* messageLabelRightAligned(const char* text);
    static eng::Label* smallMessageLabelRightAligned(const char* text);
    static eng::Label* appTitleLabel(const char* text);
    static eng::Label* titleLabel(const char* text);
    static eng::Label* buttonLabel(const char* text);
    static eng::Label* infoLabelLeftAligned(const char* text);
    // The race HUD's white lettering, with a dark shadow so that it reads over the sea, the start band
    // or a floating object alike.
    static eng::Label* hudLabelLeftAligned(const char* text);
    // Gives `label` the HUD's shadow.
    static void addHudShadow(eng::Label* label);
    // Start and finish lines on the water.
    static eng::Label* lineLabel(const char* text);
};
