// A monkey that plays the whole game in the headless host from a fresh data folder: random taps (most
// on the buttons shown, so every screen is reached), drags, back keys, text and backspaces in the name
// field, trips to the background, and stretches of sailing with the autopilot's touch drags, all drawn
// from its own seeded generator (the game's random stream stays the game's). After every frame it
// checks what must always hold: at most one race scene, the dialog stack agreeing with the stage, a
// store that opens with sorted best lists of at most ten, a stopwatch that never runs backwards and
// no music while the player has it off; and at the end, that nothing in the log was a warning or an
// error.
// The back key quits the game, as it must from every screen; the monkey then starts the game again on
// the same data folder, as a player who comes back would.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Types.h"

class Autopilot;
class AutopilotHelm;
class GameDriver;
class ZRaceScene;

namespace eng {
class Node;
}

class Monkey {
public:
    struct Report {
        long frames = 0;
        double virtualSeconds = 0.;
        long actions = 0;
        int launches = 0;
        int racesSailed = 0;                  // race scenes that came on the stage
        int racesFinished = 0;                // races whose end dialog came up
        int bestResults = 0;                  // results in the best lists of all courses, when last looked at
        std::map<std::string, long> screens;  // scene or dialog class on show → frames it was on show
        std::set<std::string> settingsShown;  // "Music Off" and the like: each choice the settings marked
        std::vector<std::string> findings;    // invariants broken, the first ones with their frame
    };

    Monkey(std::string dataDirectory, uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays for `virtualSeconds` of game time (background time included).
    Report play(double virtualSeconds);

    // Every scene and dialog class of the game, by the names the report uses.
    static const std::vector<std::string>& screenNames();

private:
    void launch();
    void act();
    void frame();
    void frames(int count);

    void tapButton();
    void tapAnywhere();
    void drag();
    void backKey();
    void visitBackground();
    // The window takes another shape, as a resized window or a turned phone does.
    void resizeWindow();
    void typeInNameField();
    void startSailing();
    void stopSailing();

    void tap(eng::Vec2 point);
    eng::Vec2 randomPoint();
    int uniform(int low, int high);
    bool chance(double probability);

    void check();
    void checkRaceScenes();
    void checkDialogStack();
    void checkStore();
    void checkStopwatch();
    void checkMusic();
    void recordScreens();
    void recordSettings();
    void finding(const std::string& what);

    std::string m_dataDirectory;
    std::mt19937_64 m_random;
    std::unique_ptr<GameDriver> m_game;
    Report m_report;
    // Presses of each button so far, by screen and place.
    std::map<std::string, long> m_buttonPresses;

    // Sailing with the autopilot's touch drags, in this race scene only.
    ZRaceScene* m_sailingScene = nullptr;
    std::unique_ptr<Autopilot> m_pilot;
    std::unique_ptr<AutopilotHelm> m_helm;
    long m_stepsSeen = 0;
    long m_sailUntilFrame = 0;

    // The race scene last seen and what its stopwatch showed, to see that it never goes back.
    const ZRaceScene* m_timedScene = nullptr;
    double m_lastStopwatch = 0.;
    bool m_finishCounted = false;
};
