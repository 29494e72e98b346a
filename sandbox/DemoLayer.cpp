/*
 * Shows a boat on a sea map with labels and a menu, and moves it by engine actions. init() loads
 * the sprite frames, builds the pieces, then turns on touches, keys and the tick. Touches and
 * drags both go through steerBoatTowards(), which replaces the sailing action in progress, while
 * the menu items run actions of their own on the same boat and share one tap count. If the boat's
 * picture is not found, m_boat stays null and steering and menu taps do nothing.
 */
#include "sandbox/DemoLayer.h"

#include <cmath>
#include <cstdio>

#include "app/ZAngles.h"
#include "engine/Actions.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TileMap.h"
#include "ui/ZFonts.h"
#include "ui/ZLabels.h"

DemoLayer* DemoLayer::create() {
    return eng::createAndInit(new DemoLayer());
}

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    // Must come before addBoat(), which asks for its picture by frame name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SailBoatImages.plist");
    addSea();
    addBoat();
    addTitle();
    addMenu();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    schedule(&DemoLayer::tick, 0.f);
    return true;
}

void DemoLayer::addSea() {
    // The negative orders keep colour and map beneath the boat (1), the labels (2) and the menu
    // (3). Without the map, the plain colour still stands for the sea.
    addChild(eng::ColorLayer::create(eng::Color4B{71, 152, 237, 255}), -2);
    if (eng::TileMap* map = eng::TileMap::create("TileMaps/sailingField_basic.tmx")) addChild(map, -1);
}

void DemoLayer::addBoat() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    m_boat = eng::Sprite::createWithSpriteFrameName("Boat.png");
    if (!m_boat) return;
    m_boat->setPosition(win.width / 2, win.height / 2);
    m_boat->setRotation(-90.f);  // bow up the screen
    addChild(m_boat, 1);
}

void DemoLayer::addTitle() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    eng::Label* title = ZLabels::appTitleLabel("Brisavel");
    title->setPosition(win.width / 2, win.height * 0.85f);
    // Each round ends at scale 1, where the next one begins, so the repeat shows no jump; a round
    // takes 2.4 s.
    title->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::EaseInOut::create(eng::ScaleTo::create(1.2f, 1.06f), 2.f),
                               eng::EaseInOut::create(eng::ScaleTo::create(1.2f, 1.f), 2.f)})));
    addChild(title, 2);

    m_clockLabel = eng::Label::create("0.00 s", ZFonts::buttonFontName(), ZFonts::messageFontSize());
    // Anchored at its lower left corner, so the clock keeps its left edge in place as the text
    // grows longer.
    m_clockLabel->setAnchorPoint(eng::Vec2(0, 0));
    m_clockLabel->setPosition(win.width * 0.03f, win.height * 0.04f);
    addChild(m_clockLabel, 2);

    m_statusLabel = eng::Label::create("Touch the sea: the boat sails there", ZFonts::buttonFontName(),
                                       ZFonts::messageFontSize());
    m_statusLabel->setPosition(win.width / 2, win.height * 0.73f);
    m_statusLabel->setColor(eng::Color3B{255, 255, 0});
    addChild(m_statusLabel, 2);
}

void DemoLayer::addMenu() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const char* font = ZFonts::buttonFontName();
    const float size = ZFonts::buttonFontSize();
    auto* spin = eng::MenuItemLabel::create(eng::Label::create("Spin", font, size),
                                            eng::makeCallback(this, &DemoLayer::onSpin));
    auto* pulse = eng::MenuItemLabel::create(eng::Label::create("Pulse", font, size),
                                             eng::makeCallback(this, &DemoLayer::onPulse));
    eng::Menu* menu = eng::Menu::create({spin, pulse});
    menu->alignItemsHorizontallyWithPadding(80);
    menu->setPosition(win.width / 2, win.height * 0.12f);
    addChild(menu, 3);
}

void DemoLayer::onSpin(eng::Ref*) {
    if (!m_boat) return;
    // Carries no tag, so a touch that stops the sailing action leaves the spin running.
    m_boat->runAction(eng::EaseInOut::create(eng::RotateBy::create(1.f, 360.f), 2.f));
    char text[64];
    std::snprintf(text, sizeof text, "Menu tapped %d times", ++m_taps);
    m_statusLabel->setString(text);
}

void DemoLayer::onPulse(eng::Ref*) {
    if (!m_boat) return;
    // The steps run one after another, 1 s in all, and end at scale 1 and opacity 255, so the boat
    // looks as it did before.
    m_boat->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.4f), eng::ScaleTo::create(0.3f, 1.f),
                               eng::FadeTo::create(0.25f, 90), eng::FadeTo::create(0.25f, 255)}));
    char text[64];
    // Counts on from the taps on the other item: Spin, Pulse, Spin ends at 3.
    std::snprintf(text, sizeof text, "Menu tapped %d times", ++m_taps);
    m_statusLabel->setString(text);
}

bool DemoLayer::touchBegan(eng::Touch* touch) {
    steerBoatTowards(touch->location());
    return true;
}

void DemoLayer::touchMoved(eng::Touch* touch) {
    steerBoatTowards(touch->location());
}

void DemoLayer::keyBackClicked() {
    eng::SceneManager::instance().end();
}

void DemoLayer::steerBoatTowards(const eng::Vec2& target) {
    if (!m_boat) return;
    const eng::Vec2 from = m_boat->getPosition();
    const eng::Vec2 d = target - from;
    // So near the target the direction means little and the move would last under 0.0025 s; the
    // boat keeps its heading and any sailing action.
    if (d.length() < 1.f) return;
    // A drag calls this again and again. Without the stop, several moves with different targets
    // would work on the boat at once.
    m_boat->stopActionByTag(1);
    m_boat->setRotation(ZAngles::pictureRotation(std::atan2(d.y, d.x)));
    // The time grows with the distance, 400 units a second on average: 800 units take 2 s.
    eng::Action* sail = eng::EaseOut::create(eng::MoveTo::create(d.length() / 400.f, target), 2.f);
    sail->setTag(1);
    m_boat->runAction(sail);
}

void DemoLayer::tick(float dt) {
    m_elapsed += dt;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", double(m_elapsed));
    m_clockLabel->setString(text);
}
