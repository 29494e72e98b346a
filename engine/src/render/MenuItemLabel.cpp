// Label menu items: the label sits centred in the item so that it grows about its middle when pressed.
#include "engine/MenuItemLabel.h"

#include "engine/Label.h"

namespace eng {

// Wraps a label as a menu item that grows when pressed, changes colour when disabled and takes its
// size from the text. The label's enabled colour is saved on the way to disabled and put back on
// the way out. An item made with a null label has no child, so every caller of fitToLabel() checks
// for the label first.
MenuItemLabel* MenuItemLabel::create(Label* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    item->autorelease();
    item->setCallback(callback);
    if (label) {
        item->m_label = label;
        item->m_enabledColor = label->getColor();
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->addChild(label);
        item->fitToLabel();
    }
    return item;
}

void MenuItemLabel::fitToLabel() {
    setContentSize(m_label->getContentSize());
    m_label->setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
}

void MenuItemLabel::setString(const std::string& text) {
    if (!m_label) return;
    m_label->setString(text);
    fitToLabel();
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    m_disabledColor = color;
    if (m_label && !isEnabled()) m_label->setColor(color);
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    if (m_label && isEnabled()) m_label->setScale(kSelectedScale);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    // Not tied to the enabled state, so an item disabled while pressed still shrinks back.
    if (m_label) m_label->setScale(1.f);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Disabling twice must not save the disabled colour as the enabled one.
    if (m_label && enabled != isEnabled()) {
        if (!enabled) m_enabledColor = m_label->getColor();
        m_label->setColor(enabled ? m_enabledColor : m_disabledColor);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace eng
