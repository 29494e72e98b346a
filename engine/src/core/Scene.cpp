// Scenes: the window-sized roots the scene manager runs.
#include "engine/Scene.h"

#include "engine/SceneManager.h"

namespace eng {

Scene* Scene::create() {
    return createAndInit(new Scene());
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(SceneManager::instance().getWinSize());
}

}  // namespace eng
