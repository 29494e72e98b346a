/*
 * Builds image buttons from pairs of cached sprite frames, one for the normal state and one for
 * the selected state. largeButton looks up the frames and leaves the item at full size, and
 * plainButton shrinks that result, so one pair of frames serves both sizes. Items are returned
 * without a callback, which the caller sets before placing them in a menu.
 */
#include "ui/ZMenus.h"

#include "engine/MenuItemImage.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr float kPlainButtonScale = 0.8f;

eng::MenuItemImage* largeButton(const char* normalFrame, const char* selectedFrame) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    eng::MenuItemImage* item = eng::MenuItemImage::create();
    // Frames are found by name only, so the sheet that holds them has to be loaded into the cache
    // beforehand.
    item->setNormalSpriteFrame(frames.spriteFrameByName(normalFrame));
    item->setSelectedSpriteFrame(frames.spriteFrameByName(selectedFrame));
    return item;
}

eng::MenuItemImage* plainButton(const char* normalFrame, const char* selectedFrame) {
    eng::MenuItemImage* item = largeButton(normalFrame, selectedFrame);
    // An item 100 wide is drawn 80 wide, but its content size stays 100; layout code has to
    // multiply by the scale, as ZHomeDialog does.
    item->setScale(kPlainButtonScale);
    return item;
}

}  // namespace

eng::MenuItemImage* ZMenus::createBackMenuItem() {
    return plainButton("BackButton.png", "BackButtonSelected.png");
}

eng::MenuItemImage* ZMenus::createPlayMenuItem() {
    return plainButton("PlayButton.png", "PlayButtonSelected.png");
}

eng::MenuItemImage* ZMenus::createLargePlayMenuItem() {
    return largeButton("PlayButton.png", "PlayButtonSelected.png");
}

eng::MenuItemImage* ZMenus::createExitMenuItem() {
    return plainButton("ExitButton.png", "ExitButtonSelected.png");
}

eng::MenuItemImage* ZMenus::createLargeExitMenuItem() {
    return largeButton("ExitButton.png", "ExitButtonSelected.png");
}

eng::MenuItemImage* ZMenus::createHelpMenuItem() {
    return plainButton("HelpButton.png", "HelpButtonSelected.png");
}

eng::MenuItemImage* ZMenus::createSettingsMenuItem() {
    return plainButton("SettingsButton.png", "SettingsButtonSelected.png");
}
