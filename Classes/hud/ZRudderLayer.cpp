/*
 * Shows a helm made of two sprites that share one pivot, this layer's origin: the dial gives the
 * base direction and the tiller or wheel turns relative to it. setGlobalAngle() turns both
 * together and so clears any deflection, which is why it has to come before setRudderRotation().
 * Placement moves the whole layer, while show() and hide() work on the sprites' opacity.
 */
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
    // Brings the angle into the range from -π to π by whole turns: 3π/2 becomes -π/2, the same
    // direction.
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

// The dial is anchored at its left edge, so half its longer side is the radius it sweeps. A dial
// of 100 by 200 and a tiller of 80 by 20 give a radius of 100 and 10 below the pivot: a rectangle
// from (-100, -10), 200 wide and 110 high. The wheel is recognised by its centred anchor, so
// changing the anchors changes this result.
eng::Rect ZRudderLayer::reachAroundPivot() const {
    const eng::Size dial = m_semiCircleSprite->getContentSize();
    const float radius = std::max(dial.width, dial.height) / 2.f;
    const eng::Size helm = m_rudderSprite->getContentSize();
    // The tiller lies on the dial; the wheel turns about its hub, half of it below.
    const float below =
        m_rudderSprite->getAnchorPoint().y == 0.5f && m_rudderSprite->getAnchorPoint().x == 0.5f
            ? std::max(helm.width, helm.height) / 2.f
            : std::min(helm.width, helm.height) / 2.f;
    return eng::Rect(-radius, -below, 2.f * radius, radius + below);
}

void ZRudderLayer::setPositionKeepingInScreen(eng::Vec2 touch, eng::Rect keepClear) {
    if (m_windowSize.width <= 0.f) {
        m_windowSize = eng::SceneManager::instance().getWinSize();
    }
    const eng::Rect reach = reachAroundPivot();
    // On a window smaller than the helm, the pivot stays at the lower and left margins.
    const auto onScreen = [&](eng::Vec2 pivot) {
        const float left = -reach.minX();
        const float bottom = -reach.minY();
        // The inner std::max keeps the upper bound from falling under the lower one, which
        // std::clamp does not allow.
        return eng::Vec2(std::clamp(pivot.x, left, std::max(left, m_windowSize.width - reach.maxX())),
                         std::clamp(pivot.y, bottom, std::max(bottom, m_windowSize.height - reach.maxY())));
    };
    eng::Vec2 pivot = onScreen(eng::Vec2(touch.x, touch.y - kPivotBelowFinger));
    const auto covers = [&](eng::Vec2 at) {
        const eng::Rect helm(at.x + reach.minX(), at.y + reach.minY(), reach.size.width, reach.size.height);
        // A rectangle without width means there is nothing to keep clear of.
        return keepClear.size.width > 0.f && helm.intersects(keepClear);
    };
    // With the boat from x 400 to 440 and a helm reaching 100 to either side, the left place is
    // 400 - 12 - 100 = 288 and the right one 440 + 12 + 100 = 552. Each is clamped to the screen
    // first, which can push it back over the boat, so it is tested again. If both still cover the
    // boat, the place below the finger stays.
    if (covers(pivot)) {
        // Beside the boat on the finger's side; on the other side when the screen has no room there.
        const float leftOf = keepClear.minX() - kClearance - reach.maxX();
        const float rightOf = keepClear.maxX() + kClearance - reach.minX();
        const bool fingerLeft = touch.x < keepClear.midX();
        for (float x : {fingerLeft ? leftOf : rightOf, fingerLeft ? rightOf : leftOf}) {
            const eng::Vec2 beside = onScreen(eng::Vec2(x, pivot.y));
            if (!covers(beside)) {
                pivot = beside;
                break;
            }
        }
    }
    setPosition(pivot);
}

void ZRudderLayer::show() {
    for (eng::Sprite* sprite : {m_semiCircleSprite, m_rudderSprite}) {
        // Also stops the swing back begun by hide(), which would otherwise go on turning the
        // tiller during the new touch.
        sprite->stopAllActions();
        sprite->setOpacity(0);
        sprite->runAction(eng::FadeIn::create(kFadeDuration));
    }
}

void ZRudderLayer::hide() {
    m_semiCircleSprite->runAction(eng::FadeOut::create(kFadeDuration));
    m_rudderSprite->runAction(eng::FadeOut::create(kFadeDuration));
    // The target is the dial's own rotation, that is, zero deflection, and the swing runs
    // alongside the fade.
    m_rudderSprite->runAction(
        eng::RotateTo::create(kTillerReturnDuration, m_semiCircleSprite->getRotation()));
}
