/*
 * Enters the sea scene, loads the button sheets into the shared frame cache and then pushes the
 * home dialog.
 */
#include "ZHomeScene.h"

#include "ZHomeDialog.h"
#include "engine/SpriteFrameCache.h"

void ZHomeScene::onEnter() {
    ZAbstractSeaScene::onEnter();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("CommonGraphics.plist");
    frames.addSpriteFramesWithFile("CourseButtons.plist");
    pushDialog(ZHomeDialog::create(this));
}
