/*
 * Sets up the screen and runs a scene holding the demo layer; in the background both the animation
 * and the scene manager are halted, and both are set going again on return.
 */
#include "sandbox/DemoApplication.h"

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "sandbox/DemoLayer.h"

bool DemoApplication::applicationDidFinishLaunching() {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Size frame = scenes.getFrameSize();
    // The height follows the frame's shape, cut to a whole number: 1920 x 1080 gives 1536 x 864.
    scenes.setDesignResolutionSize(1536, float(int(frame.height / frame.width * 1536)));
    scenes.setAnimationInterval(1.0 / 60);
    DemoLayer* layer = DemoLayer::create();
    if (!layer) return false;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    scenes.runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    eng::SceneManager::instance().stopAnimation();
    eng::SceneManager::instance().pause();
}

void DemoApplication::applicationWillEnterForeground() {
    eng::SceneManager::instance().startAnimation();
    eng::SceneManager::instance().resume();
}
