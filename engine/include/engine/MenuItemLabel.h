// A menu item shown by a text label: it grows a little while pressed and takes the disabled colour
// while disabled. The item is as large as its label.
#pragma once

#include <string>

#include "engine/MenuItem.h"

namespace eng {

class Label;

class MenuItemLabel : public MenuItem {
public:
    // The item owns the label as a child. A null label gives an empty item.
    static MenuItemLabel* create(Label* label, const Callback& callback = {});

    Label* getLabel() const { return m_label; }
    // Changes the label's text and the item's size with it.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return m_disabledColor; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    static constexpr float kSelectedScale = 1.2f;

private:
    MenuItemLabel() = default;
    void fitToLabel();

    Label* m_label = nullptr;  // child
    Color3B m_disabledColor{126, 126, 126};
    Color3B m_enabledColor;
};

}  // namespace eng
