// A modal window of a scene layer's dialog stack: it covers the window, shows a translucent grey
// panel as its backdrop and takes every touch, so that only its own menus react. It builds its content
// each time it enters the stage (concrete dialogs add theirs after the backdrop) and loses all of it
// when it leaves, so a dialog that comes back after a pop shows the current state.
// Depends on ZAbstractSceneLayer (the stack), ZColors and ZLabels.
#pragma once

#include "engine/Layer.h"

class ZAbstractSceneLayer;
class ZCourseButtonPages;

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class MenuItemImage;
}  // namespace eng

class ZAbstractDialog : public eng::Layer {
public:
    static constexpr int kTouchPriority = -100;
    static constexpr float kBottomMenuGap = 60.f;

    // The scene layer on whose stack the dialog lives (not owned).
    ZAbstractSceneLayer* scene() const { return m_scene; }

    virtual bool init(ZAbstractSceneLayer* scene);
    // The dialog has finished sliding in over another dialog.
    virtual void didEnter() {}
    // The dialog starts to slide out, covered by a push or removed by a pop.
    virtual void willExit() {}
    // Closes the top dialog of this dialog's scene; the call-back of back buttons.
    virtual void popDialog(eng::Ref* sender = nullptr);
    // The window changed size while the dialog is on the stage: it is built again for the new window
    // (off the stage and back, its actions running on).
    virtual void layOutAgain();
    // Makes every menu of the dialog ignore touches: a leaving dialog's buttons do nothing.
    void disableMenus();

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Claims every touch, wherever it lands.
    bool touchBegan(eng::Touch* touch) override;

    // Scales `label` down when its line of text is taller than `rowHeight`, so that the rows of a list
    // stay apart on a short window.
    static void fitToRow(eng::Label* label, float rowHeight);

protected:
    ZAbstractDialog() = default;

    float width() const { return getContentSize().width; }
    float height() const { return getContentSize().height; }
    // How far the backdrop stays from each edge of the window.
    float backdropMargin() const;

    // A row of the menu's items at the bottom centre.
    void addBottomCenterMenu(eng::Menu* menu);
    // The same, with a message above it: at a quarter of the height, or just above the items where a
    // short window would put it on them.
    void addBottomCenterMenu(eng::Menu* menu, const char* title);
    void addBottomLeftMenuItem(eng::MenuItem* item);
    void addBottomRightenuItem(eng::MenuItem* item);
    // On the bottom row, its right edge a bottom menu gap inside the backdrop (a caption of any length).
    void addBottomRightAlignedMenuItem(eng::MenuItem* item);

    // The course buttons centred at `position`, 15 units apart, in one row or in pages
    // (ZCourseButtonPages; the players' courses from `sectionStart` on), each scaled so that five
    // buttons as wide as the frame `referenceFrame` would fill the window's width (on a wide window,
    // smaller: at most 0.32 of its height; in pages, 0.8 of that), each calling back `pressed`.
    ZCourseButtonPages* addCourseButtonRow(const std::vector<eng::MenuItemImage*>& buttons,
                                           size_t sectionStart, const std::string& referenceFrame,
                                           const eng::Callback& pressed, eng::Vec2 position);

private:
    void addBottomMenu(eng::Menu* menu, float x);

    ZAbstractSceneLayer* m_scene = nullptr;
};
