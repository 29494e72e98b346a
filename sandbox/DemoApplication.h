// Launches the engine demo (until the game's own application object exists).
#pragma once

#include "engine/Application.h"

class DemoApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
