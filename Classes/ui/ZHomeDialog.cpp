#include "ui/ZHomeDialog.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/Sprite.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZBestScoresSelectionDialog.h"
#include "ui/ZLabels.h"
#include "ui/ZNewRaceScene.h"

namespace {

constexpr float kRowDivisor = 8.f;
constexpr float kButtonGap = 60.f;

}  // namespace

void ZHomeDialog::onEnter() {
    ZAbstractDialog::onEnter();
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
}

void ZHomeDialog::startNewRaceScene(eng::Ref*) {
    ZAbstractSceneLayer::setNewScene(new ZNewRaceScene());
}

void ZHomeDialog::openBestScoresDialog(eng::Ref*) {
    scene()->pushDialog(ZBestScoresSelectionDialog::create(scene()));
}
