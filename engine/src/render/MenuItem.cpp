// Menu items: state and activation shared by image and label items.
#include "engine/MenuItem.h"

namespace eng {

MenuItem::MenuItem() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
    // Fading an item fades the images or label it is drawn with.
    m_cascadeOpacity = true;
}

void MenuItem::activate() {
    if (!m_enabled) return;
    // The call-back may remove the item (a dialog closing, a scene change); keep it alive meanwhile.
    RefPtr<MenuItem> keepAlive(this);
    m_callback(this);
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

bool MenuItem::containsScenePoint(const Vec2& scenePoint) const {
    const Vec2 local = convertToNodeSpace(scenePoint);
    return Rect(Vec2(), m_contentSize).containsPoint(local);
}

}  // namespace eng
