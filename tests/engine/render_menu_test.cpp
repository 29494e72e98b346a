// Menus and their items: which touches a menu claims, when an item is activated (and with which
// sender), images and colours per state, and the row and column layouts.
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// Records the senders of its call-backs.
class Listener : public Ref {
public:
    // The pointers are kept without a reference, so they are good for comparing addresses even
    // after a sender is destroyed, but not for calling it.
    void pressed(Ref* sender) { senders.push_back(sender); }
    std::vector<Ref*> senders;
};

// A handler behind the menu that claims whatever reaches it.
class Behind : public TouchHandler {
public:
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
    // Counts the touches that the menu let through; tests that loop over cases set it back to zero
    // themselves.
    int began = 0;
};

class MenuTest : public RenderTest {
protected:
    // The sheet supplies the frames that redButton() looks up by name. Handlers left from
    // elsewhere are cleared first, so that m_behind, at priority 0, is the only one competing with
    // the menu.
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
        TouchDispatcher::instance().removeAllHandlers();
        TouchDispatcher::instance().addTargetedHandler(&m_behind, 0, true);
    }
    // The menu leaves the stage before its reference is dropped, and the dispatcher is emptied
    // while m_behind, which it was given by address, still exists.
    void TearDown() override {
        if (m_menu) {
            m_menu->onExit();
            m_menu = nullptr;
        }
        TouchDispatcher::instance().removeAllHandlers();
        RenderTest::TearDown();
    }

    // Red while normal and green while pressed, so a test can read the state from the drawn
    // pixels.
    MenuItemImage* redButton() {
        MenuItemImage* item = MenuItemImage::create();
        item->setNormalSpriteFrame(SpriteFrameCache::instance().spriteFrameByName("red.png"));
        item->setSelectedSpriteFrame(SpriteFrameCache::instance().spriteFrameByName("green.png"));
        item->setCallback(makeCallback(&m_listener, &Listener::pressed));
        return item;
    }

    // Two 16 x 16 buttons 10 apart, the menu's origin at (32, 32): the left one spans x 11..27, the
    // right one 37..53, both y 24..40.
    void showTwoButtons() {
        // These two pointers are borrowed from the menu and go stale once m_menu is replaced.
        // Tests that call this in a loop therefore take the old menu off the stage first.
        m_left = redButton();
        m_right = redButton();
        m_menu = Menu::create({m_left, m_right});
        // The row is 16 + 10 + 16 = 42 wide and centred on the origin, so it runs from -21 to 21,
        // which the position turns into 11 to 53.
        m_menu->alignItemsHorizontallyWithPadding(10);
        m_menu->setPosition(32, 32);
        // Entering the stage is what makes the menu receive touches.
        m_menu->onEnter();
    }

    // Plays one finger along the path, which must hold at least one point. A single point gives a
    // press and a lift with no move between them; a longer path moves through each later point and
    // lifts at the last.
    void touch(std::initializer_list<Vec2> path) {
        TouchDispatcher& dispatcher = TouchDispatcher::instance();
        auto point = path.begin();
        dispatcher.touchBegan(1, *point);
        for (++point; point != path.end(); ++point) dispatcher.touchMoved(1, *point);
        dispatcher.touchEnded(1, *(path.end() - 1));
    }

    Listener m_listener;
    Behind m_behind;
    RefPtr<Menu> m_menu;
    MenuItemImage* m_left = nullptr;
    MenuItemImage* m_right = nullptr;
};

TEST_F(MenuTest, ATapOnAnItemCallsBackWithTheItemAsSenderAndIsSwallowed) {
    showTwoButtons();
    touch({{19, 32}});
    touch({{45, 30}});
    ASSERT_EQ(m_listener.senders.size(), 2u);
    EXPECT_EQ(m_listener.senders[0], m_left);
    EXPECT_EQ(m_listener.senders[1], m_right);
    EXPECT_EQ(m_behind.began, 0);
}

TEST_F(MenuTest, TouchesThatDoNotBeginOnAnEnabledVisibleItemPassThrough) {
    struct Case {
        const char* name;
        // Puts the menu or its left item into the state under test, after both have been shown and
        // before the touch.
        void (*prepare)(Menu* menu, MenuItem* left);
        Vec2 at;
    };
    // The first touch falls in the gap between x 27 and 37, and the second at y 45 lies above the
    // buttons' upper edge at 40. The others hit the middle of the left button, so only the
    // prepared state can turn them away.
    const Case cases[] = {
        {"between the items", [](Menu*, MenuItem*) {}, {32, 32}},
        {"above the items", [](Menu*, MenuItem*) {}, {19, 45}},
        {"on a disabled item", [](Menu*, MenuItem* left) { left->setEnabled(false); }, {19, 32}},
        {"on a hidden item", [](Menu*, MenuItem* left) { left->setVisible(false); }, {19, 32}},
        {"on a hidden menu", [](Menu* menu, MenuItem*) { menu->setVisible(false); }, {19, 32}},
        {"on a disabled menu", [](Menu* menu, MenuItem*) { menu->setEnabled(false); }, {19, 32}},
        {"on a menu off the stage", [](Menu* menu, MenuItem*) { menu->onExit(); }, {19, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showTwoButtons();
        // The fixture lives through the whole loop, so the counts of the previous case have to be
        // cleared.
        m_behind.began = 0;
        m_listener.senders.clear();
        c.prepare(m_menu.get(), m_left);
        touch({c.at});
        EXPECT_EQ(m_behind.began, 1);
        EXPECT_TRUE(m_listener.senders.empty());
        m_menu->onExit();
    }
}

TEST_F(MenuTest, OnlyTheItemUnderTheLiftedFingerIsActivated) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        int activations;
    };
    // What counts is the item under the finger at the end, not the one it pressed first: sliding
    // from the left button to the right one still gives one activation.
    const std::vector<Case> cases = {
        {"pressed and lifted in place", {{19, 32}, {19, 32}}, 1},
        {"moved within the item", {{19, 32}, {25, 38}}, 1},
        {"left the item", {{19, 32}, {19, 50}}, 0},
        {"left and came back", {{19, 32}, {19, 50}, {20, 33}}, 1},
        {"slid onto the other item", {{19, 32}, {45, 32}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showTwoButtons();
        m_listener.senders.clear();
        TouchDispatcher& dispatcher = TouchDispatcher::instance();
        dispatcher.touchBegan(1, c.path.front());
        // The press alone highlights the item, before any move or lift.
        EXPECT_TRUE(m_left->isSelected());
        for (size_t i = 1; i < c.path.size(); ++i) dispatcher.touchMoved(1, c.path[i]);
        dispatcher.touchEnded(1, c.path.back());
        EXPECT_EQ(int(m_listener.senders.size()), c.activations);
        EXPECT_FALSE(m_left->isSelected());
        EXPECT_FALSE(m_right->isSelected());
        EXPECT_EQ(m_menu->getSelectedItem(), nullptr);
        m_menu->onExit();
    }
}

TEST_F(MenuTest, ACancelledTouchActivatesNothing) {
    showTwoButtons();
    TouchDispatcher::instance().touchBegan(1, {19, 32});
    TouchDispatcher::instance().touchCancelled(1, {19, 32});
    EXPECT_TRUE(m_listener.senders.empty());
    EXPECT_FALSE(m_left->isSelected());
}

TEST_F(MenuTest, MenusComeBeforeDialogsUnlessTheirPriorityIsLowered) {
    Behind dialog;
    // Lower numbers are asked first, so this handler comes before m_behind at 0 but still after a
    // menu with its default priority.
    TouchDispatcher::instance().addTargetedHandler(&dialog, -100, true);
    showTwoButtons();
    touch({{19, 32}});
    EXPECT_EQ(m_listener.senders.size(), 1u);
    EXPECT_EQ(dialog.began, 0);

    // The change takes effect while the menu is on the stage. Now -100 comes before -90, so the
    // dialog claims the second touch and the listener's count stays at one.
    m_menu->setTouchPriority(-90);
    touch({{19, 32}});
    EXPECT_EQ(m_listener.senders.size(), 1u);
    EXPECT_EQ(dialog.began, 1);
    // The dialog is local to this test and is gone before TearDown clears the dispatcher, so it
    // has to be taken out here.
    TouchDispatcher::instance().removeHandler(&dialog);
}

// Closing a dialog from its button removes the menu (and the button) in the call-back.
class Closer : public Ref {
public:
    void close(Ref* sender) {
        senders.push_back(sender);
        // Drops the last reference to the node that holds the menu, so the menu and the sender are
        // destroyed while the item's activation is still running.
        owner = nullptr;
    }
    RefPtr<Node> owner;
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, AnItemMayDestroyItsMenuInItsCallBack) {
    Closer closer;
    MenuItemImage* item = redButton();
    item->setTarget(&closer, static_cast<CallbackFunction>(&Closer::close));
    Menu* menu = Menu::create({item});
    menu->setPosition(32, 32);
    closer.owner = Node::create();
    closer.owner->addChild(menu);
    closer.owner->onEnter();
    // Draining the pool lets go of the references held since creation. Without it the menu would
    // outlive the call-back and the test would prove nothing.
    ReleasePool::drain();
    touch({{32, 32}});
    ASSERT_EQ(closer.senders.size(), 1u);
    // The item no longer exists at this point; only its address is compared.
    EXPECT_EQ(closer.senders[0], item);
    // The menu is gone, and so is its touch registration.
    EXPECT_FALSE(TouchDispatcher::instance().hasHandler(menu));
    // The same spot is touched again and now reaches m_behind. Its count of one also shows that
    // the first touch was swallowed, although the menu died while handling it.
    touch({{32, 32}});
    EXPECT_EQ(closer.senders.size(), 1u);
    EXPECT_EQ(m_behind.began, 1);
}

TEST_F(MenuTest, ImageItemsShowTheImageOfTheirState) {
    Sprite* normal = Sprite::createWithSpriteFrameName("red.png");
    Sprite* selected = Sprite::createWithSpriteFrameName("green.png");
    Sprite* disabled = Sprite::createWithSpriteFrameName("blue.png");
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    EXPECT_EQ(item->getContentSize(), Size(16, 16));
    // Lists every visible image, so two shown at once would give "normal selected " and fail the
    // comparison.
    auto shown = [&] {
        std::string visible;
        if (normal->isVisible()) visible += "normal ";
        if (selected->isVisible()) visible += "selected ";
        if (disabled->isVisible()) visible += "disabled ";
        return visible;
    };
    EXPECT_EQ(shown(), "normal ");
    item->selected();
    EXPECT_EQ(shown(), "selected ");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "disabled ");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "normal ");

    // Without a selected image the normal one stays while pressed.
    MenuItemSprite* plain = MenuItemSprite::createWithFrames(normal->displayFrame(), nullptr);
    // With no selected frame there is nothing to switch to.
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
    // A disabled item is never activated, even when asked directly.
    Listener listener;
    plain->setCallback(makeCallback(&listener, &Listener::pressed));
    plain->setEnabled(false);
    plain->activate();
    EXPECT_TRUE(listener.senders.empty());
    plain->setEnabled(true);
    plain->activate();
    EXPECT_EQ(listener.senders.size(), 1u);
}

TEST_F(MenuTest, AnItemIsDrawnWithItsImageAtItsPlace) {
    showTwoButtons();
    m_right->selected();
    drawFrame(m_menu.get());
    EXPECT_GT(scenePixel(19, 32).r, 200);  // the left button, red
    EXPECT_GT(scenePixel(45, 32).g, 200);  // the right one pressed, green
    // The middle of the gap stays black, so neither button is drawn too wide or out of place.
    EXPECT_EQ(scenePixel(32, 32).r + scenePixel(32, 32).g, 0);
    // Both images come from one sheet, which lets the two buttons share a draw call even in
    // different states.
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);

    // Fading the menu or an item fades the images.
    m_menu->setOpacity(128);
    m_right->setOpacity(0);
    drawFrame(m_menu.get());
    // Full red at opacity 128 over black comes out near 128.
    EXPECT_NEAR(scenePixel(19, 32).r, 128, 2);
    EXPECT_EQ(scenePixel(45, 32).g, 0);
}

TEST_F(MenuTest, LabelItemsTakeTheDisabledColourAndGiveItBack) {
    Label* label = Label::create("Save", "DejaVuSansMono.ttf", 20);
    label->setColor(Color3B{255, 255, 0});
    MenuItemLabel* item = MenuItemLabel::create(label);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    // Setting the colour while the item is enabled must not lose the label's yellow, which has to
    // return when the item is enabled again.
    item->setDisabledColor(Color3B{10, 10, 10});
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), (Color3B{10, 10, 10}));
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), (Color3B{255, 255, 0}));
    item->selected();
    EXPECT_GT(label->getScale(), 1.f);
    item->unselected();
    EXPECT_EQ(label->getScale(), 1.f);
    const float saveWidth = item->getContentSize().width;
    // New text changes the label's size, so the item must take that size and put the label back in
    // its middle.
    item->setString("Cancel");
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    EXPECT_GT(item->getContentSize().width, saveWidth);
    EXPECT_EQ(label->getPosition(),
              Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
}

TEST_F(MenuTest, RowsAndColumnsAreCentredOnTheMenusOrigin) {
    MenuItemImage* a = redButton();
    MenuItemImage* b = redButton();
    MenuItemImage* c = redButton();
    b->setScale(0.5f);  // 8 units wide and high
    // The menu never enters the stage: the layouts set positions at once, without touches or
    // drawing.
    Menu* menu = Menu::create({a, b, c});

    // Row: 16 + 8 + 16 plus two gaps of 60 = 160 wide.
    menu->alignItemsHorizontallyWithPadding(60);
    // The row starts at -80, so the first centre is -80 + 8 = -72. The scaled item runs from -4 to
    // 4 and the last one from 64 to 80.
    EXPECT_EQ(a->getPosition(), Vec2(-72, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(72, 0));

    // Column from the top: 16 + 8 + 16 plus two gaps of 4 = 48 high.
    menu->alignItemsVerticallyWithPadding(4);
    // The column starts at 24 and goes down: the first item covers 24 to 8, the scaled one 4 to -4
    // and the last -8 to -24.
    EXPECT_EQ(a->getPosition(), Vec2(0, 16));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -16));

    // A single item stays on the origin whatever its anchor, so its anchor point lands there.
    MenuItemImage* pause = redButton();
    // With this anchor the button's top-right corner lands on the origin, and centring the item's
    // box instead would have moved it to (8, 8).
    pause->setAnchorPoint(Vec2(1, 1));
    Menu* corner = Menu::create({pause});
    corner->alignItemsHorizontallyWithPadding(60);
    EXPECT_EQ(pause->getPosition(), Vec2(0, 0));
}

}  // namespace
}  // namespace eng::test
