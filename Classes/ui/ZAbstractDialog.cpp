/*
 * Builds a dialog's common parts on entering the stage and removes all children on leaving, so
 * each entry starts from an empty node. Subclasses add their menus through the bottom-row and
 * course-button helpers, which place everything as fractions of the content size. A resize relies
 * on the same cycle: layOutAgain() takes the dialog off its parent, changes the size and adds it
 * back. Closing goes through the scene layer, which owns the stack and the slides.
 */
#include "ui/ZAbstractDialog.h"

#include <algorithm>

#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemImage.h"
#include "engine/SceneManager.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZColors.h"
#include "ui/ZCourseButtonPages.h"
#include "ui/ZLabels.h"

namespace {

constexpr float kBackdropMarginDivisor = 12.f;
constexpr float kBottomMenuHeightDivisor = 6.8f;
constexpr float kBottomTitleHeightDivisor = 4.f;
constexpr float kBottomSideMenuDivisor = 10.f;
constexpr float kCourseButtonGap = 15.f;
constexpr float kCourseButtonsAcrossWindow = 5.f;
// Of the window's height.
constexpr float kCourseButtonMostHeight = 0.32f;
constexpr float kPagedButtonScale = 0.8f;

}  // namespace

bool ZAbstractDialog::init(ZAbstractSceneLayer* scene) {
    if (!eng::Layer::init()) {
        return false;
    }
    // Kept as a plain pointer and used unchecked by popDialog(), so the scene layer must exist for
    // as long as the dialog can be closed.
    m_scene = scene;
    return true;
}

void ZAbstractDialog::popDialog(eng::Ref*) {
    m_scene->popDialog();
}

// Looks at direct children only. Nothing here enables the menus again; a dialog that returns gets
// new ones when it enters.
void ZAbstractDialog::disableMenus() {
    for (eng::Node* child : getChildren()) {
        if (auto* menu = dynamic_cast<eng::Menu*>(child)) {
            menu->setEnabled(false);
        }
    }
}

void ZAbstractDialog::onEnter() {
    eng::Layer::onEnter();
    setTouchEnabled(true);
    setAccelerometerEnabled(false);
    // The margin comes from the height on both axes, so the border is equally wide all round: a
    // height of 600 gives 50 units on each side. The backdrop is added first so that later content
    // is drawn over it.
    const float margin = backdropMargin();
    eng::ColorLayer* backdrop =
        eng::ColorLayer::create(ZColors::TRANSPARENT_GREY4, width() - 2 * margin, height() - 2 * margin);
    backdrop->setPosition(margin, margin);
    addChild(backdrop);
}

float ZAbstractDialog::backdropMargin() const {
    return height() / kBackdropMarginDivisor;
}

void ZAbstractDialog::onExit() {
    // Without this, the next onEnter() would add a second backdrop and a second set of content
    // over the old one.
    removeAllChildren();
    eng::TouchDispatcher::instance().removeHandler(this);
    eng::Layer::onExit();
}

void ZAbstractDialog::registerWithTouchDispatcher() {
    eng::TouchDispatcher::instance().addTargetedHandler(this, kTouchPriority, true);
}

bool ZAbstractDialog::touchBegan(eng::Touch*) {
    return true;
}

void ZAbstractDialog::addBottomMenu(eng::Menu* menu, float x) {
    menu->alignItemsHorizontallyWithPadding(kBottomMenuGap);
    menu->setPosition(x, height() / kBottomMenuHeightDivisor);
    addChild(menu);
}

void ZAbstractDialog::addBottomCenterMenu(eng::Menu* menu) {
    addBottomMenu(menu, width() / 2);
}

void ZAbstractDialog::addBottomCenterMenu(eng::Menu* menu, const char* title) {
    addBottomCenterMenu(menu);
    // Starts from the menu's own height so that a menu without items still gives a usable value.
    // With a window 680 high the menu sits at 100; an item 160 high at its centre reaches 180, so
    // a label 40 high goes to 200 instead of the quarter height of 170.
    float itemsTop = menu->getPosition().y;
    for (const eng::Node* item : menu->getChildren()) {
        itemsTop = std::max(itemsTop, menu->getPosition().y + item->getPosition().y +
                                          item->getContentSize().height * item->getScaleY() / 2);
    }
    eng::Label* label = ZLabels::messageLabel(title);
    const float lowest = itemsTop + label->getContentSize().height / 2;
    label->setPosition(width() / 2, std::max(height() / kBottomTitleHeightDivisor, lowest));
    addChild(label);
}

void ZAbstractDialog::fitToRow(eng::Label* label, float rowHeight) {
    const float lineHeight = label->getContentSize().height;
    if (lineHeight > rowHeight) {
        label->setScale(rowHeight / lineHeight);
    }
}

void ZAbstractDialog::addBottomLeftMenuItem(eng::MenuItem* item) {
    addBottomMenu(eng::Menu::create({item}), width() / kBottomSideMenuDivisor);
}

// Nine tenths of the width, mirroring the left item at one tenth.
void ZAbstractDialog::addBottomRightenuItem(eng::MenuItem* item) {
    addBottomMenu(eng::Menu::create({item}), width() / kBottomSideMenuDivisor * 9);
}

void ZAbstractDialog::addBottomRightAlignedMenuItem(eng::MenuItem* item) {
    // The menu is placed by its centre, hence half the scaled width. In a window of 1000 by 600,
    // an item 200 wide is centred at 1000 − 50 − 60 − 100 = 790 and ends at 890.
    const float halfWidth = item->getContentSize().width * item->getScaleX() / 2.f;
    addBottomMenu(eng::Menu::create({item}), width() - backdropMargin() - kBottomMenuGap - halfWidth);
}

ZCourseButtonPages* ZAbstractDialog::addCourseButtonRow(const std::vector<eng::MenuItemImage*>& buttons,
                                                        size_t sectionStart,
                                                        const std::string& referenceFrame,
                                                        const eng::Callback& pressed, eng::Vec2 position) {
    float scale = 1.f;
    const eng::SpriteFrame* reference = eng::SpriteFrameCache::instance().spriteFrameByName(referenceFrame);
    // A missing or empty frame leaves the scale at 1 and avoids dividing by zero. In a window of
    // 1000 by 600, a frame of 100 by 80 allows 2 by width and 2.4 by height, so 2 is used, or 1.6
    // in pages.
    if (reference && reference->rect().size.width > 0 && reference->rect().size.height > 0) {
        // A wide window would make them too tall for the dialog's rows.
        scale = std::min(width() / (kCourseButtonsAcrossWindow * reference->rect().size.width),
                         height() * kCourseButtonMostHeight / reference->rect().size.height);
    }
    // Pages leave room for their arrows.
    if (buttons.size() > ZCourseButtonPages::kButtonsPerPage || sectionStart < buttons.size()) {
        scale *= kPagedButtonScale;
    }
    for (eng::MenuItemImage* button : buttons) {
        button->setScale(scale);
        button->setCallback(pressed);
    }
    ZCourseButtonPages* pages = ZCourseButtonPages::create(buttons, sectionStart, kCourseButtonGap);
    pages->setPosition(position);
    addChild(pages);
    return pages;
}

void ZAbstractDialog::layOutAgain() {
    eng::Node* parent = getParent();
    if (!parent) {
        return;
    }
    // Holds the dialog while it has no parent, as removal drops the parent's reference. The new
    // size must be set before it is added back, because onEnter() lays out from it.
    retain();
    parent->removeChild(this, false);
    setContentSize(eng::SceneManager::instance().getWinSize());
    parent->addChild(this);
    release();
}
