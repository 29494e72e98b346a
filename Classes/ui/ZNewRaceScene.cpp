/*
 * Loads the three sprite sheets once the base scene has entered, and before the course selection
 * dialog is made and pushed on top.
 */
#include "ui/ZNewRaceScene.h"

#include "engine/SpriteFrameCache.h"
#include "ui/ZDialogForSelectCourse.h"

void ZNewRaceScene::onEnter() {
    ZAbstractSeaScene::onEnter();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("CommonGraphics.plist");
    frames.addSpriteFramesWithFile("CourseButtons.plist");
    frames.addSpriteFramesWithFile("HowToPlayRules.plist");
    pushDialog(ZDialogForSelectCourse::create(this));
}
