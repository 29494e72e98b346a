// The game launched through ZApplication in the headless host, with one race scene on the stage: the
// shared start of the race runner, the tests that sail a real field and the benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "race/ZReplay.h"

class ZApplication;
class ZRaceAgainstTime;
class ZRaceScene;
class ZSailingFieldLayer;

namespace eng {
class HeadlessHost;
}

class HeadlessRace {
public:
    struct Setup {
        std::string course = "Basic";
        int level = 0;  // counted from 0; stored as the course's progress so the race sails it
        long seed = 7;
        // The race's own seed; absent: drawn from the launch's generator, as a player's race is.
        std::optional<int64_t> raceSeed;
        // A replay whose commands the helm follows (its course, level and seed are the caller's to set).
        std::optional<ZReplay> replay;
        // Every race step's state hash is appended here; null: none.
        std::vector<uint64_t>* stateTrace = nullptr;
        bool physicsDebug = false;
        std::optional<bool> sailingAid;  // absent: as the player's progress has it
        int pixelWidth = 1536;
        int pixelHeight = 1024;
        // Room for the host's resize() (0: the launch size).
        int maxPixelWidth = 0;
        int maxPixelHeight = 0;
        std::string assetDirectory;  // empty: the build's asset folder
        // A player's folder would have the course's level progress set to the level asked.
        std::string userDataDirectory;  // empty: a fresh folder, removed with the race
        bool drawEveryFrame = false;
    };

    // Launches the game and puts the race on the stage; ready() tells whether it worked (the log
    // says why not).
    explicit HeadlessRace(const Setup& setup);
    // The host goes first, with the running scene and its race, then the application.
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    bool ready() const { return m_scene != nullptr; }
    eng::HeadlessHost& host() const { return *m_host; }
    ZRaceScene* scene() const { return m_scene; }
    ZRaceAgainstTime* race() const;
    ZSailingFieldLayer* field() const;

    // Stops the scene's own tick: the caller steps the race from now on.
    void takeOverTicks();

private:
    void startRaceScene(const Setup& setup);

    std::unique_ptr<ZApplication> m_app;
    std::unique_ptr<eng::HeadlessHost> m_host;
    ZRaceScene* m_scene = nullptr;  // the running scene's layer
};
