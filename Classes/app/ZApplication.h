// The game's one start, for every host: the window, the headless runner, the flow tests and the
// benchmarks. Launch seeds the random generator, sets the configuration, loads the analytics plug-in,
// fits the 1536-unit-wide design resolution to the window and runs the home scene; going to the
// background pauses a running race and silences the game, coming back wakes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Product.h"

class ZAbstractSceneLayer;

struct ZSession;
class ZOnlineTransport;

class ZApplication : public eng::Application {
public:
    struct Options {
        std::optional<long> seed;        // for srand48; absent: the time, as on a phone
        bool physicsDebug = false;       // draw the physics bodies over every race's field
        std::optional<bool> sailingAid;  // the sailing aid in every race or in none; absent: by progress
        std::string watchReplayPath;     // a replay file watched first, then home; empty: home at once
        // How to reach the online board's server; null (no server named): nothing leaves the device.
        std::shared_ptr<ZOnlineTransport> onlineTransport;
    };

    ZApplication();
    explicit ZApplication(const Options& options);
    // Unloads the analytics plug-in, so it goes before the plug-ins are unloaded.
    ~ZApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The window or page changed size or turned: followFrameSize().
    void applicationDidChangeFrameSize() override;
    // The design resolution follows the frame by the launch's rule and the scene on the stage lays
    // itself out anew; the stand-in applications of the tests call it too.
    static void followFrameSize();

    // The game's name for the engine and its hosts: the preference folder, the settings' file and
    // environment prefix, the installed content, the window's title. Every program makes it current
    // first thing.
    static eng::Product product();

    // The design height for a frame of `width` × `height` pixels: the frame's aspect at 1536 wide,
    // truncated to whole units.
    static float designHeightFor(float width, float height);
    // Sets the scene manager's design resolution to 1536 × designHeightFor(the frame's size); every
    // start does it, the stand-in applications of the tests too.
    static void fitDesignResolution();

private:
    // Initialises `layer` (just made; null is refused) with this run's session and runs its scene.
    bool runFirstScene(ZAbstractSceneLayer* layer);

    Options m_options;
    std::shared_ptr<ZSession> m_session;  // this run's, handed to the first scene
};
