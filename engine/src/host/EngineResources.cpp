/*
 * Empties the engine's shared state at shutdown, scenes first and then the caches, fonts, audio
 * and settings they may use.
 */
#include "engine/EngineResources.h"

#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextAtlas.h"
#include "engine/Texture.h"

namespace eng {

void releaseEngineResources() {
    SceneManager::instance().reset();
    // Releases what is still waiting in the pool before the caches are emptied.
    ReleasePool::drain();
    SpriteFrameCache::instance().removeAll();
    TextureCache::removeAll();
    Label::releaseFonts();
    TextAtlas::releaseShared();
    PhysicsShapeCache::instance().removeAllShapes();
    AudioEngine::instance().end();
    SettingsStore::resetInstance();
}

}  // namespace eng
