// A layer of menu items that takes touches at kMenuTouchPriority (before dialogs), swallowing them.
// It claims a touch only when it begins on an enabled, visible item: that item is selected while the
// finger is over it and activated when the finger is lifted over it. Items are children placed
// relative to the menu's origin, which is where the menu's position puts it (the window's centre
// unless moved); the alignment functions lay the items out around that origin.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Layer.h"

namespace eng {

class MenuItem;

class Menu : public Layer {
public:
    // Null items are left out.
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    // A row centred on the origin, `padding` units between neighbours (scaled sizes count).
    void alignItemsHorizontallyWithPadding(float padding);
    // A column from top to bottom, centred on the origin.
    void alignItemsVerticallyWithPadding(float padding);

    // Lower is more urgent; takes effect at once when the menu is on the stage.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // A disabled menu claims no touches.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The item a finger is pressing now, if any.
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void registerWithTouchDispatcher() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

private:
    Menu();
    std::vector<MenuItem*> items() const;
    MenuItem* itemAt(const Vec2& scenePoint) const;
    bool isShownOnScreen() const;
    void select(MenuItem* item);

    int m_touchPriority = kMenuTouchPriority;
    bool m_enabled = true;
    bool m_tracking = false;
    MenuItem* m_selectedItem = nullptr;  // a child; cleared when it leaves the menu
};

}  // namespace eng
