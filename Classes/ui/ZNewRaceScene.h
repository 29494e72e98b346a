// The screen on which the player chooses a course and starts a race: the sea with the course
// selection dialog. It also loads the tutorial's pictures, which the race start dialog may open.
// Depends on ZAbstractSeaScene, ZDialogForSelectCourse and the sheets "CommonGraphics.plist",
// "CourseButtons.plist" and "HowToPlayRules.plist".
#pragma once

#include "ui/ZAbstractSeaScene.h"

class ZNewRaceScene : public ZAbstractSeaScene {
public:
    // Shown with ZAbstractSceneLayer::setNewScene, which initialises it.
    ZNewRaceScene() = default;

    void onEnter() override;
};
