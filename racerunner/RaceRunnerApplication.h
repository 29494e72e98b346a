// The application of a headless race: at launch it configures the game as the real one does, loads
// the race graphics and shapes, and puts one race on a sailing field into the running scene.
#pragma once

#include <memory>

#include "RaceRunner.h"
#include "engine/Application.h"

class Autopilot;
class RaceTicker;
class ZAbstractCourse;
class ZRaceAgainstTime;
class ZSailingFieldLayer;

class RaceRunnerApplication : public eng::Application {
public:
    explicit RaceRunnerApplication(const RaceRunOptions& options);
    // Ends the race if still there.
    ~RaceRunnerApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // The course of that name, or null.
    static ZAbstractCourse* makeCourse(const std::string& name);

    ZRaceAgainstTime* race() const { return m_race; }
    ZSailingFieldLayer* field() const { return m_field; }
    RaceTicker* ticker() const { return m_ticker; }
    // Destroys the race, then the scene with its field, in the order the race scene does.
    void endRace();

private:
    void configureScreen();
    void recordLevelToRace(const char* courseName);
    static bool loadGraphics();

    RaceRunOptions m_options;
    ZRaceAgainstTime* m_race = nullptr;
    ZSailingFieldLayer* m_field = nullptr;
    RaceTicker* m_ticker = nullptr;
    std::unique_ptr<Autopilot> m_autopilot;
};
