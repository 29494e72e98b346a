/*
 * Builds a title and two image buttons when the dialog enters. init only stores the two
 * call-backs; onEnter attaches them with the scene as target, not the dialog, so closing the
 * dialog and resuming the race are left to the scene's methods.
 */
#include "ui/ZPauseRaceDialog.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

constexpr float kRowDivisor = 12.f;
constexpr float kButtonGap = 60.f;

}  // namespace

bool ZPauseRaceDialog::init(ZAbstractSceneLayer* scene, eng::CallbackFunction play,
                            eng::CallbackFunction exit) {
    if (!ZAbstractDialog::init(scene)) {
        return false;
    }
    m_playSelector = play;
    m_exitSelector = exit;
    return true;
}

void ZPauseRaceDialog::onEnter() {
    ZAbstractDialog::onEnter();
    // Of the window the dialog enters: it may have changed size since the dialog was made.
    m_rowHeight = height() / kRowDivisor;
    eng::Label* title = ZLabels::greatMessageLabel("Race paused");
    // At a height of 600 a row is 50, which puts the title at 350 and the buttons at 200.
    title->setPosition(width() / 2, height() / 2 + m_rowHeight);
    addChild(title);

    eng::MenuItemImage* exit = ZMenus::createLargeExitMenuItem();
    exit->setTarget(scene(), m_exitSelector);
    eng::MenuItemImage* play = ZMenus::createLargePlayMenuItem();
    play->setTarget(scene(), m_playSelector);
    eng::Menu* menu = eng::Menu::create({exit, play});
    menu->alignItemsHorizontallyWithPadding(kButtonGap);
    menu->setPosition(width() / 2, height() / 2 - 2 * m_rowHeight);
    addChild(menu);
}
