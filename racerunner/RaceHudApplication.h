// One race as the player sees it, for the tests, the benchmarks and screenshots of the race screen:
// at launch it configures the screen as the game does (1536 units wide, the height following the
// window), loads the race's sheets and shapes, and shows a race of one course with the sailing field
// under the zoom layer and the race information above it. The race ticks only when tick() is called,
// in the order the race scene ticks it. Presses of the pause button are counted.
#pragma once

#include <string>

#include "ZConfig.h"
#include "engine/Application.h"
#include "engine/Ref.h"

class ZInfoLayerForRace;
class ZRaceAgainstTime;
class ZSailingFieldLayer;
class ZZoomLayer;

class RaceHudApplication : public eng::Application {
public:
    explicit RaceHudApplication(std::string course = "Basic", long seed = 7);
    // Ends the race if still there.
    ~RaceHudApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // One race tick of `dt` seconds with the virtual clock moving along: the field, the view, then
    // the information.
    void tick(float dt = ZConfig::updateFrequency());
    // Destroys the race, then the scene with its layers, in the order the race scene does.
    void endRace();

    ZRaceAgainstTime* race() const { return m_race; }
    ZSailingFieldLayer* field() const { return m_field.get(); }
    ZZoomLayer* zoomLayer() const { return m_zoomLayer.get(); }
    ZInfoLayerForRace* infoLayer() const { return m_infoLayer.get(); }
    int pausePresses() const { return m_pauseTarget ? m_pauseTarget->presses : 0; }

private:
    // What the pause button calls back.
    class PauseCounter : public eng::Ref {
    public:
        void pressed(eng::Ref*) { ++presses; }
        int presses = 0;
    };

    static void configureScreen();
    static bool loadGraphics();

    std::string m_course;
    long m_seed;
    ZRaceAgainstTime* m_race = nullptr;
    eng::RefPtr<ZSailingFieldLayer> m_field;
    eng::RefPtr<ZZoomLayer> m_zoomLayer;
    eng::RefPtr<ZInfoLayerForRace> m_infoLayer;
    eng::RefPtr<PauseCounter> m_pauseTarget;
};
