// The first screen of the game: the sea with the home dialog ("New Race", "Best results").
// Depends on ZAbstractSeaScene, ZHomeDialog and the sheets "CommonGraphics.plist", "CourseButtons.plist".
#pragma once

#include "ui/ZAbstractSeaScene.h"

class ZHomeScene : public ZAbstractSeaScene {
public:
    // Shown with ZAbstractSceneLayer::setNewScene, which initialises it.
    ZHomeScene() = default;

    void onEnter() override;
};
