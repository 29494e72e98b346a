// An image menu item made from image files, or empty and given its images (often sprite frames) later.
#pragma once

#include <string>

#include "engine/MenuItemSprite.h"

namespace eng {

class MenuItemImage : public MenuItemSprite {
public:
    // An item without images, call-back or target; set them afterwards.
    static MenuItemImage* create();
    // Images from content files; an empty name means no such image. Missing files log a line each.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = {}, const Callback& callback = {});

private:
    MenuItemImage() = default;
};

}  // namespace eng
