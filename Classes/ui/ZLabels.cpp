/*
 * Builds each text style by pairing a font path and a size from ZFonts, with a colour or an
 * alignment where the style has one. Three local helpers carry the variants, and the public
 * factories mostly just choose their arguments. Sizes are asked for on each call, so a label made
 * after the window changes width is sized for the new width, except for lineLabel with its fixed
 * size.
 */
#include "ui/ZLabels.h"

#include "engine/Label.h"
#include "ui/ZColors.h"
#include "ui/ZFonts.h"

namespace {

// Down and to the right, as if lit from the top left; dark blue, not black, on a blue sea.
constexpr eng::Vec2 kHudShadowOffset(3.f, -3.f);
// The alpha of 210 out of 255 makes the shadow about 82 percent opaque.
constexpr eng::Color4B kHudShadow{8, 26, 52, 210};

eng::Label* colouredLabel(const char* text, const char* font, float size, eng::Color3B colour) {
    eng::Label* label = eng::Label::create(text, font, size);
    label->setColor(colour);
    return label;
}

eng::Label* leftAlignedLabel(const char* text, const char* font, float size) {
    eng::Label* label = eng::Label::create(text, font, size, eng::Size(), eng::TextHAlignment::Left);
    // The anchor is what makes a position mean the lower-left corner; the alignment above only
    // governs how lines sit within the text.
    label->setAnchorPoint(eng::Vec2(0.f, 0.f));
    return label;
}

eng::Label* rightAlignedLabel(const char* text, const char* font, float size) {
    eng::Label* label = eng::Label::create(text, font, size, eng::Size(), eng::TextHAlignment::Right);
    // With the anchor at the right end, longer text extends to the left and its end stays put,
    // which keeps a column of times flush.
    label->setAnchorPoint(eng::Vec2(1.f, 0.f));
    return label;
}

}  // namespace

eng::Label* ZLabels::messageLabel(const char* text) {
    return eng::Label::create(text, ZFonts::messageFontName(), ZFonts::messageFontSize());
}

eng::Label* ZLabels::greatMessageLabel(const char* text) {
    return eng::Label::create(text, ZFonts::messageFontName(), ZFonts::greatMessageFontSize());
}

eng::Label* ZLabels::smallMessageLabel(const char* text) {
    return eng::Label::create(text, ZFonts::messageFontName(), ZFonts::smallMessageFontSize());
}

eng::Label* ZLabels::floatingOrangeMessageLabel(const char* text) {
    return colouredLabel(text, ZFonts::floatingMessageFontName(), ZFonts::greatMessageFontSize(),
                         ZColors::ORANGE3);
}

// Keep the font and size equal to those of the orange style:
// ZGraphicsEffects::prepareTransientMessages lays out only a green label in advance, on behalf of
// both colours.
eng::Label* ZLabels::floatingGreenMessageLabel(const char* text) {
    return colouredLabel(text, ZFonts::floatingMessageFontName(), ZFonts::greatMessageFontSize(),
                         ZColors::GREEN3);
}

eng::Label* ZLabels::messageLabelLeftAligned(const char* text) {
    return leftAlignedLabel(text, ZFonts::messageFontName(), ZFonts::messageFontSize());
}

eng::Label* ZLabels::smallMessageLabelLeftAligned(const char* text) {
    return leftAlignedLabel(text, ZFonts::messageFontName(), ZFonts::smallMessageFontSize());
}

eng::Label* ZLabels::messageLabelRightAligned(const char* text) {
    return rightAlignedLabel(text, ZFonts::messageFontName(), ZFonts::messageFontSize());
}

eng::Label* ZLabels::smallMessageLabelRightAligned(const char* text) {
    return rightAlignedLabel(text, ZFonts::messageFontName(), ZFonts::smallMessageFontSize());
}

eng::Label* ZLabels::appTitleLabel(const char* text) {
    return eng::Label::create(text, ZFonts::appTitleFontName(), ZFonts::appTitleFontSize());
}

eng::Label* ZLabels::titleLabel(const char* text) {
    return eng::Label::create(text, ZFonts::titleFontName(), ZFonts::titleFontSize());
}

eng::Label* ZLabels::buttonLabel(const char* text) {
    return colouredLabel(text, ZFonts::buttonFontName(), ZFonts::buttonFontSize(), ZColors::YELLOW3);
}

eng::Label* ZLabels::infoLabelLeftAligned(const char* text) {
    return leftAlignedLabel(text, ZFonts::messageFontName(), ZFonts::infoFontSize());
}

eng::Label* ZLabels::hudLabelLeftAligned(const char* text) {
    // Font, size and anchor come from the info style, so a change to that style also changes the
    // race HUD.
    eng::Label* label = infoLabelLeftAligned(text);
    label->setColor(eng::Color3B{255, 255, 255});
    addHudShadow(label);
    return label;
}

// Separate from hudLabelLeftAligned so that a label built in another style can be given the same
// shadow.
void ZLabels::addHudShadow(eng::Label* label) {
    label->setShadow(kHudShadowOffset, kHudShadow);
}

eng::Label* ZLabels::lineLabel(const char* text) {
    // The fixed 40 equals the message size in a window 1440 wide; in a narrower window these
    // labels are larger than messages, in a wider one smaller.
    return colouredLabel(text, ZFonts::messageFontName(), ZFonts::lineFontSize(), ZColors::ORANGE3);
}
