// A menu item drawn by one of three images: normal, selected (while pressed) and disabled. Without a
// selected or disabled image the normal one is shown. The item is as large as its normal image.
#pragma once

#include "engine/MenuItem.h"

namespace eng {

class SpriteFrame;

class MenuItemSprite : public MenuItem {
public:
    // Any image may be null (an empty item shows nothing until its images are set).
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& callback = {});
    static MenuItemSprite* createWithFrames(SpriteFrame* normal, SpriteFrame* selected);

    // The item owns its images as children; setting one replaces (and removes) the previous one.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    // The same with sprites of sprite frames; a null frame leaves the image unchanged.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void showImageForState();

    Node* m_normal = nullptr;  // children of the item
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

}  // namespace eng
