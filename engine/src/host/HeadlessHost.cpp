/*
 * Runs an application without a window, on a software renderer that draws into memory and a clock
 * that moves only as frames are run. The constructor sets up process-wide state (clock, audio
 * device, current renderer, folders, signal handlers), and the destructor takes the host's parts
 * down again. Callers launch the application, then step it with the run methods, which all go
 * through runFrame(), and feed input between frames. Unless every frame is to be drawn, a frame
 * only updates the scene, and the picture is made when a screenshot or a pixel is asked for.
 */
#include "engine/HeadlessHost.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "HostSupport.h"
#include "InputRouting.h"
#include "StopSignals.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/EngineResources.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/TextInput.h"
#include "engine/Touch.h"

namespace eng {

struct HeadlessHost::Impl {
    Options options;
    SDL_Surface* surface = nullptr;  // the room for the largest frame; the frame is its top-left corner
    void* pixels = nullptr;          // the surface's, owned here (calloc)
    int width = 0;                   // the frame's size, pixels
    int height = 0;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::string userDataDirectory;
    bool ownsUserDataDirectory = false;
    uint64_t frames = 0;
    // Whether the pixels show the current state of the scene. runFrame() and resize() clear it
    // when the picture goes stale.
    bool frameDrawn = false;
    std::unique_ptr<host::StopSignals> stopSignals;

    // Draws without updating, so looking at the picture moves no game time. Repeated reads of the
    // same frame draw it once.
    void drawIfNeeded() {
        if (frameDrawn) return;
        SceneManager::instance().drawCurrentScene(*renderer);
        frameDrawn = true;
    }
};

namespace {

std::string makeTemporaryDirectory(const std::string& productName) {
    const std::string name = (productName.empty() ? std::string("headless") : productName) + "-XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    // mkdtemp replaces the six X's in place, so they must end the name and the buffer must be
    // writable. A failure gives an empty string.
    if (!mkdtemp(pattern.data())) return {};
    return pattern + "/";
}

// The frame's surface on zeroed memory of our own: SDL would clear a surface it makes pixel by pixel,
// touching every page, while calloc's pages cost nothing until a frame is drawn on them (a headless
// race draws none). `pixels` receives the memory, which outlives the surface.
SDL_Surface* blankSurface(int width, int height, void*& pixels) {
    // Four bytes for each pixel, multiplied as size_t so that a large frame does not overflow int.
    pixels = width > 0 && height > 0 ? std::calloc(size_t(width) * size_t(height), 4) : nullptr;
    if (!pixels) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(const Options& options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = options;
    // SDL would make SIGINT and SIGTERM a quit event, which nothing reads here: the host takes them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    host::initLibraries("dummy");
    // Making this object also clears any signal noted for an earlier host. It goes with m_impl,
    // after the destructor's body, so the handlers still stand during the clean-up.
    m_impl->stopSignals = std::make_unique<host::StopSignals>();
    // Headless runs never make a sound; the silent device still records what the game asks for.
    AudioEngine::instance().useSilentDevice(true);
    Clock::useVirtual(options.virtualStartSeconds);
    host::startInForeground();
    Product::makeCurrent(options.product);
    FileUtils::setAssetDirectory(host::resolveAssetDirectory(options.assetDirectory, options.product));

    m_impl->userDataDirectory = options.userDataDirectory;
    if (m_impl->userDataDirectory.empty()) {
        m_impl->userDataDirectory = makeTemporaryDirectory(options.product.name);
        m_impl->ownsUserDataDirectory = true;
    }
    FileUtils::setUserDataDirectory(m_impl->userDataDirectory);

    m_impl->width = options.pixelWidth;
    m_impl->height = options.pixelHeight;
    // Each side takes the larger of the starting and the maximum size: 800 x 600 with a maximum of
    // 1024 x 0 gives room for 1024 x 600.
    m_impl->surface = blankSurface(std::max(options.pixelWidth, options.maxPixelWidth),
                                   std::max(options.pixelHeight, options.maxPixelHeight), m_impl->pixels);
    if (m_impl->surface) m_impl->sdlRenderer = SDL_CreateSoftwareRenderer(m_impl->surface);
    if (!m_impl->sdlRenderer)
        logError(LogCategory::Engine, "Headless host: no software renderer: %s", SDL_GetError());
    m_impl->renderer = std::make_unique<Renderer>(m_impl->sdlRenderer, m_impl->surface);
    Renderer::setCurrent(m_impl->renderer.get());
    SceneManager::instance().setFrameSize(Size(float(options.pixelWidth), float(options.pixelHeight)));
}

HeadlessHost::~HeadlessHost() {
    // Resources go first, while the renderer still exists. Then each part goes before what it
    // draws on: renderer, surface, and last the memory, which SDL does not free for a surface made
    // from existing pixels.
    releaseEngineResources();
    AudioEngine::instance().useSilentDevice(false);
    Renderer::setCurrent(nullptr);
    m_impl->renderer.reset();
    if (m_impl->sdlRenderer) SDL_DestroyRenderer(m_impl->sdlRenderer);
    if (m_impl->surface) SDL_FreeSurface(m_impl->surface);
    std::free(m_impl->pixels);
    if (m_impl->ownsUserDataDirectory) {
        std::error_code ignored;
        // The error_code form reports a failure instead of throwing, which in a destructor would
        // end the process.
        std::filesystem::remove_all(m_impl->userDataDirectory, ignored);
    }
    Clock::useReal();
}

bool HeadlessHost::launch(Application& application) {
    // Without an asset folder the application's launch is not even attempted.
    return host::assetDirectoryExists() && application.applicationDidFinishLaunching();
}

void HeadlessHost::runFrame() {
    SceneManager& scenes = SceneManager::instance();
    // Checked before the clock moves, so a frame refused because of a signal takes no time and is
    // not counted.
    if (endsOnStopSignal()) return;
    const double interval = scenes.getAnimationInterval();
    Clock::advance(interval);
    ++m_impl->frames;
    // While the scenes are not animating, time and the frame count still go on, but nothing is
    // updated and a picture already drawn stays valid.
    if (!scenes.isAnimating()) return;
    if (m_impl->options.drawEveryFrame) {
        scenes.drawFrame(*m_impl->renderer, float(interval));
        m_impl->frameDrawn = true;
    } else {
        scenes.updateFrame(float(interval));
        m_impl->frameDrawn = false;
    }
}

bool HeadlessHost::endsOnStopSignal() {
    const int signal = stopSignal();
    SceneManager& scenes = SceneManager::instance();
    // Once the scenes have ended, a noted signal still gives true, but the log line and end() are
    // not repeated.
    if (signal == 0 || scenes.hasEnded()) return signal != 0;
    logInfo(LogCategory::Engine, "Headless host: %s received; the run ends here",
            signal == SIGINT ? "SIGINT" : "SIGTERM");
    scenes.end();
    return true;
}

int HeadlessHost::stopSignal() const {
    return host::StopSignals::received();
}

int HeadlessHost::stopExitCode() const {
    // The shell's convention for a process ended by a signal: SIGINT (2) gives 130, SIGTERM (15)
    // gives 143.
    return stopSignal() == 0 ? 0 : 128 + stopSignal();
}

void HeadlessHost::runFrames(int count) {
    for (int i = 0; i < count && !SceneManager::instance().hasEnded(); ++i) runFrame();
}

bool HeadlessHost::runUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame, so one that already holds runs none. It is asked
    // again after the loop, so success on the very last frame counts; it must bear being called
    // twice in the same state.
    for (int i = 0; i < maxFrames && !done() && !SceneManager::instance().hasEnded(); ++i) runFrame();
    return done();
}

void HeadlessHost::runFor(double seconds) {
    const double interval = SceneManager::instance().getAnimationInterval();
    // Rounds to the nearest whole frame: 0.03 seconds at 1/60 is 1.8 frames, so 2 are run. The
    // interval is read once, so a change during the run does not alter the count.
    runFrames(int(seconds / interval + 0.5));
}

void HeadlessHost::touchBegan(int id, Vec2 location) {
    TouchDispatcher::instance().touchBegan(id, location);
}
void HeadlessHost::touchMoved(int id, Vec2 location) {
    TouchDispatcher::instance().touchMoved(id, location);
}
void HeadlessHost::touchEnded(int id, Vec2 location) {
    TouchDispatcher::instance().touchEnded(id, location);
}

// A frame runs between press and release, so the game updates with the finger down, and another
// lets it react. A tap thus takes two frames of game time.
void HeadlessHost::tap(Vec2 location) {
    touchBegan(0, location);
    runFrame();
    touchEnded(0, location);
    runFrame();
}

void HeadlessHost::backKey() {
    host::dispatchBackKey();
}
void HeadlessHost::typeText(const std::string& utf8) {
    TextInput::insertText(utf8);
}
void HeadlessHost::pressBackspace() {
    TextInput::deleteBackward();
}
void HeadlessHost::pressReturn() {
    TextInput::returnPressed();
}
void HeadlessHost::enterBackground() {
    host::enterBackground();
}
void HeadlessHost::enterForeground() {
    host::enterForeground();
}

bool HeadlessHost::resize(int pixelWidth, int pixelHeight) {
    SDL_Surface* room = m_impl->surface;
    // The limit is the room set aside at construction, not the current frame, so a frame can
    // shrink and grow again without new memory.
    if (!room || pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > room->w || pixelHeight > room->h) {
        logError(LogCategory::Engine, "Headless host: no room for a %d x %d frame (at most %d x %d)",
                 pixelWidth, pixelHeight, room ? room->w : 0, room ? room->h : 0);
        return false;
    }
    m_impl->width = pixelWidth;
    m_impl->height = pixelHeight;
    m_impl->frameDrawn = false;
    // The new size is set before the application is told, so its notice handler already finds it
    // there.
    SceneManager::instance().setFrameSize(Size(float(pixelWidth), float(pixelHeight)));
    if (Application* application = Application::instance()) application->applicationDidChangeFrameSize();
    return true;
}

bool HeadlessHost::writeScreenshot(const std::string& pngPath) {
    if (!m_impl->surface) return false;
    m_impl->drawIfNeeded();
    // The frame alone: a view of the room's top-left corner.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(m_impl->pixels, m_impl->width, m_impl->height, 32,
                                                            m_impl->surface->pitch, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return false;
    const bool written = writePng(frame, pngPath);
    // Frees only the view; the pixels belong to m_impl.
    SDL_FreeSurface(frame);
    return written;
}

uint32_t HeadlessHost::pixelAt(int x, int y) {
    m_impl->drawIfNeeded();
    SDL_Surface* s = m_impl->surface;
    // Outside the frame the answer is 0, the same as a fully transparent black pixel.
    if (!s || x < 0 || y < 0 || x >= m_impl->width || y >= m_impl->height) return 0;
    // Rows are as long as the room's, not the frame's: with a room 1024 wide the pitch is 4096, so
    // pixel (3, 2) starts at byte 8204.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const uint8_t* p = row + x * 4;
    // RGBA32 fixes the order of the bytes in memory, so this gives 0xRRGGBBAA on any machine:
    // opaque red is 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

int HeadlessHost::pixelWidth() const {
    return m_impl->width;
}
int HeadlessHost::pixelHeight() const {
    return m_impl->height;
}
Renderer& HeadlessHost::renderer() {
    return *m_impl->renderer;
}
int HeadlessHost::drawCallsLastFrame() const {
    // Unlike pixelAt(), this does not draw a pending frame first, so it tells of the last one
    // really drawn.
    return m_impl->renderer->drawCallsLastFrame();
}
const std::string& HeadlessHost::userDataDirectory() const {
    return m_impl->userDataDirectory;
}
uint64_t HeadlessHost::framesRun() const {
    return m_impl->frames;
}

}  // namespace eng
