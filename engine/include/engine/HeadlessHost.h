// Runs the engine without a display or a sound device: software rendering into an offscreen surface,
// the virtual clock advancing by the frame interval each frame, and scripted input.
// Used by tests, the command line (--headless), benchmarks and screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Product.h"
#include "engine/Types.h"

namespace eng {

class Application;
class Renderer;

class HeadlessHost {
public:
    struct Options {
        // Names the folders, the settings and the title; made current when the host starts.
        Product product = Product::current();
        int pixelWidth = 1536;
        int pixelHeight = 1024;
        // Room for resize(): the largest frame it may be given (0: the launch size). The memory is
        // reserved, not touched, until a frame that large is drawn.
        int maxPixelWidth = 0;
        int maxPixelHeight = 0;
        std::string assetDirectory;     // empty: the product's installed content, else its build tree's
        std::string userDataDirectory;  // empty: a fresh temporary folder, removed with the host
        double virtualStartSeconds = 1'700'000'000.0;
        // Off: frames update the game without rasterising; screenshots and pixel reads draw on demand.
        bool drawEveryFrame = true;
    };

    HeadlessHost();
    explicit HeadlessHost(const Options& options);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Calls the application's launch notice; false when it reports failure or the asset folder does not
    // exist.
    bool launch(Application& application);

    // One frame: advances the virtual clock by the frame interval, then updates and draws.
    void runFrame();
    void runFrames(int count);
    // Runs frames until `done` answers true (checked after each frame) or `maxFrames` ran; returns done().
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    // Runs frames for `seconds` of virtual time.
    void runFor(double seconds);

    // Input in scene (design) coordinates.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void tap(Vec2 location);
    void backKey();
    // Keyboard input for the text box being edited.
    void typeText(const std::string& utf8);
    void pressBackspace();
    void pressReturn();
    void enterBackground();
    void enterForeground();
    // The frame takes a new size, as a window resized or a page turned does, and the application hears
    // of it. False, with a log line, past the room the options gave.
    bool resize(int pixelWidth, int pixelHeight);

    // The signal (SIGINT or SIGTERM) that asked the program to end while the host runs, 0 while none
    // did. The next frame does not run: the scenes end, so runFrames() and runUntil() return, the
    // frame under way (and a save in it) having finished; the settings store closes with the host.
    int stopSignal() const;
    // What such a program exits with: 128 + the signal, as a shell reports a program it ended; 0
    // while no signal came.
    int stopExitCode() const;

    // Draws the current frame if it was not drawn, then writes it.
    bool writeScreenshot(const std::string& pngPath);
    // RGBA (0xRRGGBBAA) of a frame pixel, (0, 0) at the top-left of the frame.
    uint32_t pixelAt(int x, int y);
    int pixelWidth() const;
    int pixelHeight() const;
    Renderer& renderer();
    int drawCallsLastFrame() const;
    const std::string& userDataDirectory() const;
    uint64_t framesRun() const;

private:
    // Ends the scenes once a stop signal came; whether one did (no frame is to run).
    bool endsOnStopSignal();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace eng
