// The running scene, the frame loop's order of work, and the show-all mapping of the design area.
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace eng {

namespace {

void retire(Scene* scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->release();
}

}  // namespace

SceneManager& SceneManager::instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::runWithScene(Scene* scene) {
    if (!scene) {
        logWarning(LogCategory::Engine, "SceneManager: runWithScene ignored (null scene)");
        return;
    }
    if (m_runningScene || m_nextScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    scene->onEnter();
}

void SceneManager::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning(LogCategory::Engine, "SceneManager: replaceScene ignored (null scene)");
        return;
    }
    scene->retain();
    // A second replacement before the next frame wins; the first one never runs.
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
}

Scene* SceneManager::getRunningScene() const {
    return m_runningScene;
}

void SceneManager::applyPendingScene() {
    if (!m_nextScene) return;
    Scene* previous = m_runningScene;
    m_runningScene = std::exchange(m_nextScene, nullptr);
    if (previous == m_runningScene) {
        // Replacing a scene by itself: keep it running, drop the extra reference.
        m_runningScene->release();
        return;
    }
    retire(previous);
    m_runningScene->onEnter();
}

void SceneManager::pause() {
    m_paused = true;
}
void SceneManager::resume() {
    m_paused = false;
}
bool SceneManager::isPaused() const {
    return m_paused;
}
void SceneManager::end() {
    m_ended = true;
}
bool SceneManager::hasEnded() const {
    return m_ended;
}
void SceneManager::stopAnimation() {
    m_animating = false;
}
void SceneManager::startAnimation() {
    m_animating = true;
}
bool SceneManager::isAnimating() const {
    return m_animating;
}

void SceneManager::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0)) {
        logWarning(LogCategory::Engine, "SceneManager: animation interval %f ignored (it must be positive)",
                   seconds);
        return;
    }
    m_animationInterval = seconds;
}

double SceneManager::getAnimationInterval() const {
    return m_animationInterval;
}

void SceneManager::setFrameSize(const Size& pixels) {
    m_frameSize = pixels;
}
Size SceneManager::getFrameSize() const {
    return m_frameSize;
}

void SceneManager::setDesignResolutionSize(float width, float height) {
    if (!(width > 0.f) || !(height > 0.f)) {
        logWarning(LogCategory::Engine,
                   "SceneManager: design resolution %.1f x %.1f ignored (both sides must be positive)", width,
                   height);
        return;
    }
    m_designSize = Size(width, height);
}

Size SceneManager::getWinSize() const {
    return m_designSize.width > 0.f ? m_designSize : m_frameSize;
}

float SceneManager::designScale() const {
    if (m_designSize.width <= 0.f) return 1.f;
    const float scale =
        std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    // No frame yet: map one design unit to one pixel rather than divide by zero.
    return scale > 0.f ? scale : 1.f;
}

Rect SceneManager::getViewportInPixels() const {
    const Size window = getWinSize();
    const float scale = designScale();
    const Size area(window.width * scale, window.height * scale);
    // Centred, so the offset is the same from the top and from the bottom.
    return Rect(Vec2((m_frameSize.width - area.width) / 2, (m_frameSize.height - area.height) / 2), area);
}

Vec2 SceneManager::convertFramePointToScene(Vec2 framePixel) const {
    const Rect viewport = getViewportInPixels();
    const float scale = designScale();
    return Vec2((framePixel.x - viewport.minX()) / scale,
                getWinSize().height - (framePixel.y - viewport.minY()) / scale);
}

void SceneManager::drawFrame(Renderer& renderer, float dt) {
    advance(dt);
    drawCurrentScene(renderer);
    ReleasePool::drain();
}

void SceneManager::updateFrame(float dt) {
    advance(dt);
    ReleasePool::drain();
}

void SceneManager::advance(float dt) {
    applyPendingScene();
    if (!m_paused) {
        Scheduler::instance().tick(dt);
        ActionManager::instance().update(dt);
    }
}

void SceneManager::drawCurrentScene(Renderer& renderer) {
    renderer.setViewport(getViewportInPixels(), getWinSize());
    renderer.beginFrame(Color4B{0, 0, 0, 255});
    if (m_runningScene) {
        // Kept alive while drawing even if a draw hook asks for a replacement.
        Scene* scene = m_runningScene;
        scene->retain();
        scene->visit(renderer, AffineTransform::identity(), 255);
        scene->release();
    }
    renderer.endFrame();
    m_drawCalls = renderer.drawCallsLastFrame();
}

int SceneManager::drawCallsLastFrame() const {
    return m_drawCalls;
}

void SceneManager::reset() {
    TouchDispatcher::instance().cancelAllTouches();
    if (m_nextScene) std::exchange(m_nextScene, nullptr)->release();
    retire(std::exchange(m_runningScene, nullptr));
    ActionManager::instance().removeAllActions();
    Scheduler::instance().unscheduleAll();
    TouchDispatcher::instance().removeAllHandlers();
    KeyDispatcher::instance().removeAllHandlers();
    m_paused = false;
    m_ended = false;
    m_animating = true;
    m_drawCalls = 0;
    // The next game sets its own: a design resolution or frame interval left by the last one would
    // scale and pace it wrongly.
    m_designSize = Size();
    m_animationInterval = 1.0 / 60.0;
}

}  // namespace eng
