/*
 * Loads the sprite sheets before pushing the home dialog, because buttons look up their frames by
 * name in the shared cache.
 */
#include "ui/ZHomeScene.h"

#include "engine/SpriteFrameCache.h"
#include "ui/ZHomeDialog.h"

void ZHomeScene::onEnter() {
    ZAbstractSeaScene::onEnter();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("CommonGraphics.plist");
    frames.addSpriteFramesWithFile("CourseButtons.plist");
    pushDialog(ZHomeDialog::create(this));
}
