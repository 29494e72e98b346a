/*
 * Lays out the home dialog when it enters the scene and answers its three buttons. onEnter places
 * the logo, title and text buttons on rows counted from the top, has addSettingsButton fill the
 * corner, and adds a notice when user data is not kept. "New Race" replaces the whole scene,
 * whereas the other two buttons push a further dialog onto the current one.
 */
#include "ui/ZHomeDialog.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Sprite.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZBestScoresSelectionDialog.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"
#include "ui/ZNewRaceScene.h"
#include "ui/ZSettingsDialog.h"

namespace {

constexpr float kRowDivisor = 8.f;
constexpr float kButtonGap = 60.f;
// The settings button keeps a third of the backdrop's margin from the backdrop's edges.
constexpr float kCornerInsetShare = 1.f / 3.f;

}  // namespace

void ZHomeDialog::onEnter() {
    ZAbstractDialog::onEnter();
    // Heights are subtracted because y grows upwards. At a height of 640 a row is 80, so the logo
    // and title sit at 400, the buttons at 160 and the notice at 80.
    const float u = height() / kRowDivisor;
    eng::Sprite* logo = eng::Sprite::create("logo-transparent.png");
    logo->setPosition(width() / 3, height() - 3 * u);
    addChild(logo);
    eng::Label* title = ZLabels::appTitleLabel(" Brisavel ");
    title->setPosition(width() / 3 * 2, height() - 3 * u);
    addChild(title);

    eng::Menu* menu = eng::Menu::create({
        eng::MenuItemLabel::create(ZLabels::buttonLabel("New Race"),
                                   eng::makeCallback(this, &ZHomeDialog::startNewRaceScene)),
        eng::MenuItemLabel::create(ZLabels::buttonLabel("Best results"),
                                   eng::makeCallback(this, &ZHomeDialog::openBestScoresDialog)),
    });
    menu->alignItemsHorizontallyWithPadding(kButtonGap);
    menu->setPosition(width() / 2, height() - 6 * u);
    addChild(menu);
    addSettingsButton();
    if (!eng::FileUtils::isUserDataKept()) {
        eng::Label* notKept = ZLabels::smallMessageLabel(kResultsNotKept);
        notKept->setPosition(width() / 2, height() - 7 * u);
        addChild(notKept);
    }
}

void ZHomeDialog::addSettingsButton() {
    // In the backdrop's top-right corner, clear of the title on every shape of window.
    eng::MenuItemImage* settings = ZMenus::createSettingsMenuItem();
    settings->setCallback(eng::makeCallback(this, &ZHomeDialog::openSettingsDialog));
    // A backdrop margin of 30 gives an inset of 40 from the window's edge.
    const float inset = backdropMargin() * (1.f + kCornerInsetShare);
    // The content size ignores the item's scale, so the scale is multiplied in to get half the
    // drawn width. The same half is used vertically, which treats the button as square.
    const float halfSize = settings->getContentSize().width * settings->getScaleX() / 2;
    eng::Menu* menu = eng::Menu::create({settings});
    menu->setPosition(width() - inset - halfSize, height() - inset - halfSize);
    addChild(menu);
}

void ZHomeDialog::startNewRaceScene(eng::Ref*) {
    ZAbstractSceneLayer::setNewScene(new ZNewRaceScene());
}

void ZHomeDialog::openBestScoresDialog(eng::Ref*) {
    scene()->pushDialog(ZBestScoresSelectionDialog::create(scene()));
}

void ZHomeDialog::openSettingsDialog(eng::Ref*) {
    scene()->pushDialog(ZSettingsDialog::create(scene()));
}
