// A menu entry: enabled or disabled, selected while a finger presses it, and activated (calling its
// call-back with itself as the sender) when the finger is lifted over it. Menus (Menu.h) drive items.
#pragma once

#include "engine/Node.h"
#include "engine/Ref.h"

namespace eng {

class MenuItem : public Node {
public:
    // The target is not retained: it owns, directly or not, the menu that calls it back.
    void setTarget(Ref* target, CallbackFunction function) { m_callback = Callback{target, function}; }
    void setCallback(const Callback& callback) { m_callback = callback; }
    const Callback& getCallback() const { return m_callback; }

    // Calls the call-back with this item as the sender; a disabled item does nothing.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Whether a scene point lies on the item's content box, through every transform above it.
    bool containsScenePoint(const Vec2& scenePoint) const;

protected:
    MenuItem();

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace eng
