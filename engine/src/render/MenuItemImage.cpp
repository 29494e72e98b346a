// Image menu items from files.
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

namespace eng {

namespace {

// Turns up to three image files into sprites for an item's normal, selected and disabled images,
// passing a null image to the setter when a file name is empty so that no file is loaded for it.
Node* imageOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create() {
    auto* item = new MenuItemImage();
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    MenuItemImage* item = create();
    item->setNormalImage(imageOrNull(normalFile));
    item->setSelectedImage(imageOrNull(selectedFile));
    item->setDisabledImage(imageOrNull(disabledFile));
    item->setCallback(callback);
    return item;
}

}  // namespace eng
