#include "hud/ZRudderLayer.h"

#include <algorithm>

#include "app/ZAngles.h"
#include "engine/Actions.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"

namespace {
// The dial and the tiller turn about the middle of their left edge, the wheel about its centre.
const eng::Vec2 kLeftEdge(0.f, 0.5f);
const eng::Vec2 kCentre(0.5f, 0.5f);
}  // namespace

ZRudderLayer* ZRudderLayer::create(ZHelmSense helm) {
    return eng::createAndInit(new ZRudderLayer(), helm);
}

bool ZRudderLayer::init(ZHelmSense helm) {
    if (!eng::Layer::init()) {
        return false;
    }
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    m_semiCircleSprite = addPart("SemiCircle.png", kLeftEdge);
    m_rudderSprite =
        helm == ZHelmSense::Wheel ? addPart("HelmWheel.png", kCentre) : addPart("Rudder3.png", kLeftEdge);
    return true;
}

eng::Sprite* ZRudderLayer::addPart(const char* frameName, eng::Vec2 anchor) {
    // The anchor is the helm's pivot.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frameName);
    sprite->setPosition(eng::Vec2(0.f, 0.f));
    sprite->setAnchorPoint(anchor);
    addChild(sprite);
    sprite->setOpacity(0);
    return sprite;
}

void ZRudderLayer::setGlobalAngle(float radians) {
    while (radians > ZAngles::kPi) {
        radians -= ZAngles::kTwoPi;
    }
    while (radians < -ZAngles::kPi) {
        radians += ZAngles::kTwoPi;
    }
    const float rotation = ZAngles::pictureRotation(radians);
    m_semiCircleSprite->setRotation(rotation);
    m_rudderSprite->setRotation(rotation);
}

void ZRudderLayer::setRudderRotation(float degrees) {
    m_rudderSprite->setRotation(m_semiCircleSprite->getRotation() + degrees);
}

void ZRudderLayer::setPositionKeepingInScreen(eng::Vec2 touch) {
    if (m_windowSize.width <= 0.f) {
        m_windowSize = eng::SceneManager::instance().getWinSize();
    }
    const eng::Size dial = m_semiCircleSprite->getContentSize();
    const float margin = std::max(dial.width, dial.height) / 2.f;
    // On a window smaller than the dial, the pivot stays at the lower and left margins.
    const float right = std::max(margin, m_windowSize.width - margin);
    const float top = std::max(margin, m_windowSize.height - margin);
    setPosition(
        eng::Vec2(std::clamp(touch.x, margin, right), std::clamp(touch.y - kPivotBelowFinger, margin, top)));
}

void ZRudderLayer::show() {
    for (eng::Sprite* sprite : {m_semiCircleSprite, m_rudderSprite}) {
        sprite->stopAllActions();
        sprite->setOpacity(0);
        sprite->runAction(eng::FadeIn::create(kFadeDuration));
    }
}

void ZRudderLayer::hide() {
    m_semiCircleSprite->runAction(eng::FadeOut::create(kFadeDuration));
    m_rudderSprite->runAction(eng::FadeOut::create(kFadeDuration));
    m_rudderSprite->runAction(
        eng::RotateTo::create(kTillerReturnDuration, m_semiCircleSprite->getRotation()));
}
