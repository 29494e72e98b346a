#include "hud/ZZoomLayer.h"

#include <algorithm>

#include "app/ZAngles.h"
#include "engine/SceneManager.h"
#include "engine/Touch.h"
#include "hud/ZRudderLayer.h"
#include "simulation/ZZoomableLayer.h"

ZZoomLayer* ZZoomLayer::create(ZZoomableLayer* field, ZHelmSense helm) {
    return eng::createAndInit(new ZZoomLayer(), field, helm);
}

bool ZZoomLayer::init(ZZoomableLayer* field, ZHelmSense helm) {
    if (!eng::Layer::init()) {
        return false;
    }
    m_zoomableLayer = field;
    m_helm = helm;
    setTouchEnabled(true);
    setAccelerometerEnabled(false);
    disposeSailingFieldNode(eng::SceneManager::instance().getWinSize());
    m_rudderLayer = ZRudderLayer::create(helm);
    addChild(m_rudderLayer, 0);
    return true;
}

void ZZoomLayer::disposeSailingFieldNode(eng::Size window) {
    // The field's origin (the middle of its map's lower edge) at the middle of the screen's lower edge.
    addChild(m_zoomableLayer, 0);
    m_zoomableLayer->setPosition(eng::Vec2(window.width / 2.f, 0.f));
}

void ZZoomLayer::update(float) {
    m_zoomableLayer->updateZoomPoint();
}

void ZZoomLayer::registerWithTouchDispatcher() {
    eng::TouchDispatcher::instance().addTargetedHandler(this, 0, true);
}

bool ZZoomLayer::touchBegan(eng::Touch* touch) {
    // A second finger takes over: every move is measured from the latest finger down.
    m_touchBeganLocation = touch->location();
    m_rudderLayer->setPositionKeepingInScreen(m_touchBeganLocation, m_zoomableLayer->playerBoatOnScreen());
    m_rudderLayer->setGlobalAngle(ZAngles::kHalfPi);
    m_rudderLayer->show();
    return true;
}

void ZZoomLayer::touchMoved(eng::Touch* touch) {
    // Only the sideways distance steers. It is in window units, which are the same on every screen,
    // so a drag turns the boat as hard on a small window as on a large one.
    const float drag = std::clamp(touch->location().x - m_touchBeganLocation.x, -kMaxDrag, kMaxDrag);
    // A positive command turns the bow to the left, as a tiller pushed to the right does.
    const float tillerCommand = drag / kDragPerCommand;
    m_zoomableLayer->setBoatRotation(m_helm == ZHelmSense::Wheel ? -tillerCommand : tillerCommand);
    m_rudderLayer->setRudderRotation(tillerCommand * kHelmDegreesPerCommand);
}

float ZZoomLayer::dragFor(float command) const {
    const float tillerDrag = command * kDragPerCommand;
    return m_helm == ZHelmSense::Wheel ? -tillerDrag : tillerDrag;
}

void ZZoomLayer::touchEnded(eng::Touch*) {
    centreRudder();
}

void ZZoomLayer::touchCancelled(eng::Touch*) {
    centreRudder();
}

void ZZoomLayer::centreRudder() {
    m_zoomableLayer->setBoatRotation(0.f);
    m_rudderLayer->hide();
}
