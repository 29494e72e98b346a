// Menus: touch tracking over items and the row and column layouts.
#include "engine/Menu.h"

#include "engine/MenuItem.h"
#include "engine/SceneManager.h"

namespace eng {

Menu::Menu() {
    const Size window = SceneManager::instance().getWinSize();
    // With the menu in the middle of the window, the align methods can lay out the items around
    // (0, 0).
    setPosition(window.width / 2, window.height / 2);
    setTouchEnabled(true);
    m_cascadeOpacity = true;
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->autorelease();
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    return menu;
}

// Children of other types are left out, and the order is that of the children, which decides both
// the layout and which item is hit first.
std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) found.push_back(item);
    }
    return found;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<MenuItem*> row = items();
    if (row.empty()) return;
    // Starting at minus one padding cancels the extra one added by the loop. Widths 40 and 60 with
    // padding 10 make 110, so the row starts at -55 and the items are centred at -35 and 25.
    float width = -padding;
    for (MenuItem* item : row) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (MenuItem* item : row) {
        const float itemWidth = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + itemWidth / 2, 0);
        x += itemWidth + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<MenuItem*> column = items();
    if (column.empty()) return;
    float height = -padding;
    for (MenuItem* item : column) height += item->getContentSize().height * item->getScaleY() + padding;
    // Starts at the top and works down: two items 20 high with padding 10 make 50, and land at 15
    // and -15.
    float y = height / 2;
    for (MenuItem* item : column) {
        const float itemHeight = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - itemHeight / 2);
        y -= itemHeight + padding;
    }
}

// The value is kept for a later registration; a menu already registered is moved at once.
void Menu::setTouchPriority(int priority) {
    m_touchPriority = priority;
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    if (dispatcher.hasHandler(this)) dispatcher.setPriority(this, priority);
}

void Menu::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedHandler(this, m_touchPriority, true);
}

// Drops a touch in progress, so the menu does not come back with an item still highlighted or
// refusing new touches.
void Menu::onExit() {
    select(nullptr);
    m_tracking = false;
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Deselected while it is still a child, so that m_selectedItem is not left pointing at a
    // removed item.
    if (child && child == m_selectedItem) select(nullptr);
    Layer::removeChild(child, cleanup);
}

// A visible menu inside a hidden parent must not react, so the whole chain of parents is checked.
bool Menu::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemAt(const Vec2& scenePoint) const {
    for (MenuItem* item : items()) {
        if (item->isVisible() && item->isEnabled() && item->containsScenePoint(scenePoint)) return item;
    }
    return nullptr;
}

// Moving within the same item changes nothing, so the item is told once. The old item is released
// before the new one is marked, leaving at most one highlighted.
void Menu::select(MenuItem* item) {
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

bool Menu::touchBegan(Touch* touch) {
    // While one finger is tracked, a second one is refused and cannot take over the selection.
    if (m_tracking || !m_enabled || !isRunning() || !isShownOnScreen()) return false;
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    m_tracking = true;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    // Sliding off an item clears the selection, and sliding onto another one selects it.
    if (m_tracking) select(itemAt(touch->location()));
}

void Menu::touchEnded(Touch* touch) {
    if (!m_tracking) return;
    m_tracking = false;
    // Only the item still under the finger counts; the menu may die in its call-back.
    RefPtr<Menu> keepAlive(this);
    select(itemAt(touch->location()));
    // Held in its own reference, because the next line clears m_selectedItem and the call-back may
    // remove the item. Tracking and highlight are both reset before activate(), so the call-back
    // finds the menu idle.
    RefPtr<MenuItem> chosen(m_selectedItem);
    select(nullptr);
    if (chosen) chosen->activate();
}

// Ends like a lifted finger, but without activating an item.
void Menu::touchCancelled(Touch*) {
    m_tracking = false;
    select(nullptr);
}

}  // namespace eng
