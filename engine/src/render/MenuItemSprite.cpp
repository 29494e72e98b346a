// Image menu items: the images are children placed by their lower-left corner at the item's origin;
// only the one for the current state is visible.
#include "engine/MenuItemSprite.h"

#include "engine/Sprite.h"

namespace eng {

// Keeps up to three child nodes, one for each look of the item, and switches their visibility
// instead of adding and removing them as the state changes. The image setters go through
// replaceImage(), which swaps the child in one slot. That method and every state change end in
// showImageForState(), which works out the visible child afresh from the enabled and selected
// flags.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    auto* item = new MenuItemSprite();
    item->autorelease();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(callback);
    return item;
}

MenuItemSprite* MenuItemSprite::createWithFrames(SpriteFrame* normal, SpriteFrame* selected) {
    MenuItemSprite* item = create(nullptr, nullptr);
    item->setNormalSpriteFrame(normal);
    item->setSelectedSpriteFrame(selected);
    return item;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Going on with the same node would remove it from the item, which may drop its last
    // reference, before adding it again.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    // Only the normal image sizes the item; when it is taken away, the last size stays.
    if (m_normal) setContentSize(m_normal->getContentSize());
    showImageForState();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
}
void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabled, image);
}

void MenuItemSprite::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the present image alone, whereas setNormalImage(nullptr) removes it.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemSprite::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemSprite::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemSprite::showImageForState() {
    Node* shown = m_normal;
    // A disabled item without a disabled image shows the normal one, even while it is selected.
    if (!isEnabled() && m_disabled) shown = m_disabled;
    if (isEnabled() && isSelected() && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    // The flag has to change first, since showImageForState() reads it.
    MenuItem::selected();
    showImageForState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImageForState();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImageForState();
}

}  // namespace eng
