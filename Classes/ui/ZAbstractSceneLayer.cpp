/*
 * Runs a stack of dialogs over a scene, with only the top one on the stage except during slides. A
 * push or pop starts its slides and returns at once; the callbacks at their ends take dialogs off
 * the stage and, for a pop, off the stack. The count of running slides blocks further pushes and
 * pops until all have ended. The static functions switch scenes and pass the running layer's
 * session on to the next one.
 */
#include "ui/ZAbstractSceneLayer.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SpriteFrameCache.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZHomeScene.h"

ZAbstractSceneLayer::ZAbstractSceneLayer() {
    setKeypadEnabled(true);
}

ZAbstractSceneLayer::~ZAbstractSceneLayer() {
    if (!m_dialogs.empty()) {
        removeChild(m_dialogs.back(), true);
    }
    // Gives back the reference that pushDialog() took for each dialog still on the stack, covered
    // ones included.
    for (ZAbstractDialog* dialog : m_dialogs) {
        dialog->release();
    }
}

void ZAbstractSceneLayer::onEnter() {
    eng::Layer::onEnter();
    eng::SpriteFrameCache::instance().removeUnusedSpriteFrames();
}

void ZAbstractSceneLayer::onExit() {
    eng::Layer::onExit();
    eng::SpriteFrameCache::instance().removeUnusedSpriteFrames();
}

void ZAbstractSceneLayer::keyBackClicked() {
    eng::SceneManager::instance().end();
}

// A refused push returns false before taking a reference, so the dialog's ownership is unchanged.
// An accepted one is retained until popEnded() or the destructor, since a covered dialog has no
// parent to keep it alive.
bool ZAbstractSceneLayer::pushDialog(ZAbstractDialog* dialog) {
    if (!dialog) {
        return false;
    }
    if (isSliding()) {
        // A second tap within a slide would find the leaving dialog still on top.
        eng::logDebug(eng::LogCategory::Game, "Dialog push ignored: a dialog is still sliding");
        return false;
    }
    dialog->retain();
    // The first dialog has nothing to cover, so it appears in place without a slide, and
    // pushArrived() is not involved.
    if (m_dialogs.empty()) {
        m_dialogs.push_back(dialog);
        dialog->setPosition(0, 0);
        addChild(dialog);
        return true;
    }
    // Must come before the push onto the stack, while back() is still the dialog to be covered.
    slideOut(m_dialogs.back(), -kSlideDistance, &ZAbstractSceneLayer::coverEnded);
    m_dialogs.push_back(dialog);
    addChild(dialog);
    slideIn(dialog, kSlideDistance, &ZAbstractSceneLayer::pushArrived);
    return true;
}

bool ZAbstractSceneLayer::popDialog() {
    if (m_dialogs.empty()) {
        return false;
    }
    if (isSliding()) {
        eng::logDebug(eng::LogCategory::Game, "Dialog pop ignored: a dialog is still sliding");
        return false;
    }
    // The leaving dialog stays on the stack until popEnded(), so topDialog() still returns it
    // during the slide.
    ZAbstractDialog* parent = parentDialog();
    slideOut(m_dialogs.back(), kSlideDistance, &ZAbstractSceneLayer::popEnded);
    if (parent) {
        // The covered dialog was taken off the stage by coverEnded(); adding it again makes it
        // rebuild its content. Closing the last dialog has no parent and runs a single slide.
        addChild(parent);
        slideIn(parent, -kSlideDistance, &ZAbstractSceneLayer::popArrived);
    }
    return true;
}

ZAbstractDialog* ZAbstractSceneLayer::parentDialog() const {
    return m_dialogs.size() < 2 ? nullptr : m_dialogs[m_dialogs.size() - 2];
}

ZAbstractDialog* ZAbstractSceneLayer::topDialog() const {
    return m_dialogs.empty() ? nullptr : m_dialogs.back();
}

bool ZAbstractSceneLayer::isDialogOpen() const {
    return !m_dialogs.empty();
}

// A push over another dialog counts two slides, so the stack unlocks only when both the leaving
// and the arriving dialog have finished.
bool ZAbstractSceneLayer::isSliding() const {
    return m_runningSlides > 0;
}

// Menus are disabled at once, so a tap during the slide can't trigger a leaving button. The
// sequence calls willExit() before moving and `ended` after; that callback must lower the count,
// or the stack stays locked.
void ZAbstractSceneLayer::slideOut(ZAbstractDialog* dialog, float toX,
                                   void (ZAbstractSceneLayer::*ended)(eng::Ref*)) {
    dialog->disableMenus();
    ++m_runningSlides;
    auto* move = eng::MoveTo::create(kSlideDuration, eng::Vec2(toX, 0));
    dialog->runAction(eng::Sequence::create({
        eng::CallFunc::create(dialog, &ZAbstractDialog::willExit),
        eng::EaseOut::create(move, kSlideEaseRate),
        eng::CallFunc::create(eng::makeCallback(this, ended)),
    }));
}

void ZAbstractSceneLayer::slideIn(ZAbstractDialog* dialog, float fromX,
                                  void (ZAbstractSceneLayer::*ended)(eng::Ref*)) {
    dialog->setPosition(fromX, 0);
    ++m_runningSlides;
    auto* move = eng::MoveTo::create(kSlideDuration, eng::Vec2(0, 0));
    dialog->runAction(eng::Sequence::create({
        eng::EaseIn::create(move, kSlideEaseRate),
        eng::CallFunc::create(eng::makeCallback(this, ended)),
    }));
}

void ZAbstractSceneLayer::coverEnded(eng::Ref* sender) {
    --m_runningSlides;
    // Off the stage but still on the stack, where the reference from the push keeps it for its
    // return.
    if (auto* dialog = dynamic_cast<ZAbstractDialog*>(sender)) {
        dialog->removeFromParent(true);
    }
}

void ZAbstractSceneLayer::popEnded(eng::Ref* sender) {
    --m_runningSlides;
    auto* dialog = dynamic_cast<ZAbstractDialog*>(sender);
    // A sender that is not a dialog casts to null, is not found, and leaves the stack untouched.
    const auto entry = std::find(m_dialogs.begin(), m_dialogs.end(), dialog);
    if (entry == m_dialogs.end()) {
        return;
    }
    dialog->removeFromParent(true);
    m_dialogs.erase(entry);
    // Last, because it may destroy the dialog.
    dialog->release();
}

void ZAbstractSceneLayer::pushArrived(eng::Ref* sender) {
    // Lowered before didEnter(), so that this slide no longer counts if the dialog checks or
    // changes the stack there.
    --m_runningSlides;
    if (auto* dialog = dynamic_cast<ZAbstractDialog*>(sender)) {
        dialog->didEnter();
    }
}

void ZAbstractSceneLayer::popArrived(eng::Ref*) {
    --m_runningSlides;
}

// Finds the first direct child of the running scene that is such a layer; null without a scene or
// when it has none.
ZAbstractSceneLayer* ZAbstractSceneLayer::running() {
    eng::Scene* running = eng::SceneManager::instance().getRunningScene();
    if (!running) {
        return nullptr;
    }
    for (eng::Node* child : running->getChildren()) {
        if (auto* layer = dynamic_cast<ZAbstractSceneLayer*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

void ZAbstractSceneLayer::windowDidResize() {
    setContentSize(eng::SceneManager::instance().getWinSize());
    if (!m_dialogs.empty()) {
        m_dialogs.back()->layOutAgain();
    }
}

// Created on first use, so a layer that was handed a session before then keeps sharing that one.
ZSession& ZAbstractSceneLayer::session() {
    if (!m_session) {
        m_session = std::make_shared<ZSession>();
    }
    return *m_session;
}

// Takes over the caller's reference to `layer`: released on failure, autoreleased on success once
// init() has passed, with the scene holding it from then on. The running scene is replaced only
// after init() succeeds.
bool ZAbstractSceneLayer::setNewScene(eng::Layer* layer) {
    if (!layer) {
        return false;
    }
    // Done before init() so that the new layer can already read the shared session there. A layer
    // that brings its own session keeps it.
    if (auto* sceneLayer = dynamic_cast<ZAbstractSceneLayer*>(layer); sceneLayer && !sceneLayer->m_session) {
        ZAbstractSceneLayer* running = ZAbstractSceneLayer::running();
        if (running) {
            sceneLayer->setSession(running->m_session);
        }
    }
    if (!layer->init()) {
        eng::logError(eng::LogCategory::Game, "The scene stays: the new scene's layer did not initialise");
        layer->release();
        return false;
    }
    layer->autorelease();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    eng::SceneManager::instance().runWithScene(scene);
    return true;
}

void ZAbstractSceneLayer::setHomeScene(eng::Ref*) {
    showHomeScene();
}

void ZAbstractSceneLayer::showHomeScene() {
    setNewScene(new ZHomeScene());
}
