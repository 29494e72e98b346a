// The game's standard image buttons, drawn from frames of the common graphics sheet (which must be
// loaded first). Items come without target or call-back; the caller attaches its own. The plain
// buttons are 0.8 of the image, the large ones full size.
#pragma once

namespace eng {
class MenuItemImage;
}

class ZMenus {
public:
    ZMenus() = delete;

    static eng::MenuItemImage* createBackMenuItem();
    static eng::MenuItemImage* createPlayMenuItem();
    static eng::MenuItemImage* createLargePlayMenuItem();
    static eng::MenuItemImage* createExitMenuItem();
    static eng::MenuItemImage* createLargeExitMenuItem();
    static eng::MenuItemImage* createHelpMenuItem();
    static eng::MenuItemImage* createSettingsMenuItem();
};
