// Layers: window-sized nodes that register for touches and the back key while on the stage.
#include "engine/Layer.h"

#include "engine/SceneManager.h"

namespace eng {

// Keeps window-sized layers registered for touches and the back key only while they are on the
// stage. Two flags record what is wanted: onEnter registers by them, onExit takes the layer off
// both dispatchers, and the setters go to a dispatcher only while the layer is running.
Layer* Layer::create() {
    return createAndInit(new Layer());
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(SceneManager::instance().getWinSize());
}

Layer::~Layer() {
    TouchDispatcher::instance().removeHandler(this);
    // The key dispatcher holds a plain pointer, which must not outlive the layer.
    KeyDispatcher::instance().removeHandler(this);
}

void Layer::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) KeyDispatcher::instance().addHandler(this);
}

void Layer::onExit() {
    TouchDispatcher::instance().removeHandler(this);
    // Done without asking the flag, as removing an absent handler does nothing; the flag stays set
    // for the next onEnter.
    KeyDispatcher::instance().removeHandler(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Off the stage the flag is enough, because onEnter reads it later.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        TouchDispatcher::instance().removeHandler(this);
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedHandler(this, 0, true);
}

bool Layer::touchBegan(Touch*) {
    return false;
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        KeyDispatcher::instance().addHandler(this);
    else
        KeyDispatcher::instance().removeHandler(this);
}

// Empty by default: a layer that wants the back key overrides this.
void Layer::keyBackClicked() {}

}  // namespace eng
