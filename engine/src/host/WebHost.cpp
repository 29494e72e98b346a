#ifdef __EMSCRIPTEN__
#include "engine/WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HostSupport.h"
#include "WindowLoop.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/EngineResources.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PluginManager.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/TextBox.h"
#include "engine/TextInput.h"

namespace eng {
namespace {

struct Page {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<WindowLoop> loop;
    std::function<void(double)> onFrame;
    Rect editedBox;                   // in frame pixels; empty while no text box edits
    std::vector<Rect> tappableBoxes;  // in frame pixels: the text boxes shown on the stage
};

// The page lives until it is closed; only a game that ends (the back key) tears it down.
Page* s_page = nullptr;

void close(Page* page) {
    releaseEngineResources();
    PluginManager::instance().unloadAll();
    page->loop.reset();
    if (page->sdl) SDL_DestroyRenderer(page->sdl);
    if (page->window) SDL_DestroyWindow(page->window);
    host::quitLibraries();
}

EM_JS(void, tellPageOfTextEditing, (float x, float y, float width, float height), {
    if (Module.onTextEditing)
        Module.onTextEditing(width > 0 ? {x : x, y : y, width : width, height : height} : null);
});

// Scene points to frame pixels: the inverse of the scene manager's affine frame-to-scene mapping.
Vec2 frameFromScene(Vec2 scene) {
    const SceneManager& scenes = SceneManager::instance();
    const Vec2 origin = scenes.convertFramePointToScene(Vec2(0, 0));
    const Vec2 unit = scenes.convertFramePointToScene(Vec2(1, 1)) - origin;
    return Vec2((scene.x - origin.x) / unit.x, (scene.y - origin.y) / unit.y);
}

// Where a text box is, in frame pixels (y down).
Rect boxInFrame(const TextBox* box) {
    const Size size = box->getContentSize();
    const Vec2 a = frameFromScene(box->convertToWorldSpace(Vec2(0, 0)));
    const Vec2 b = frameFromScene(box->convertToWorldSpace(Vec2(size.width, size.height)));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Where the text box being edited is, or an empty rectangle.
Rect editedBoxInFrame() {
    const TextBox* box = TextInput::activeBox();
    if (!box || !box->isRunning()) return Rect();
    return boxInFrame(box);
}

bool shownWithItsParents(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A touch screen's keyboard opens only for a text field of the page's own: the page puts one over the
// box being edited while it edits (web/page.js), and its text comes back through TextInput.
void reportTextEditing(Page* page) {
    const Rect box = editedBoxInFrame();
    if (box == page->editedBox) return;
    page->editedBox = box;
    tellPageOfTextEditing(box.origin.x, box.origin.y, box.size.width, box.size.height);
}

EM_JS(void, tellPageOfTextBoxes, (const char* json), {
    if (Module.onTextBoxes) Module.onTextBoxes(JSON.parse(UTF8ToString(json)));
});

// Some browsers (iOS's) open a keyboard only for a field focused within the tap itself, before the
// game has seen the tap: the page knows where the shown text boxes are, to focus its field there.
void reportTappableBoxes(Page* page) {
    std::vector<Rect> boxes;
    for (const TextBox* box : TextInput::boxesOnStage())
        if (shownWithItsParents(box)) boxes.push_back(boxInFrame(box));
    if (boxes == page->tappableBoxes) return;
    page->tappableBoxes = boxes;
    std::string json = "[";
    for (const Rect& box : boxes) {
        char item[128];
        std::snprintf(item, sizeof item, "%s{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}",
                      json.size() > 1 ? "," : "", double(box.origin.x), double(box.origin.y),
                      double(box.size.width), double(box.size.height));
        json += item;
    }
    tellPageOfTextBoxes((json + "]").c_str());
}

void frame(void* data) {
    auto* page = static_cast<Page*>(data);
    if (SceneManager::instance().hasEnded()) {
        emscripten_cancel_main_loop();
        close(page);
        EM_ASM({
            if (Module.onGameEnded) Module.onGameEnded();
        });
        return;
    }
    const double started = emscripten_get_now();
    page->loop->step(false);
    reportTextEditing(page);
    reportTappableBoxes(page);
    if (page->onFrame) page->onFrame(emscripten_get_now() - started);
}

// The page's storage script found no storage for the data folder (web/storage.js): it stays in memory.
EM_JS(int, pageKeepsData, (), { return Module.brisavelSyncs && Module.brisavelSyncs.noStorage ? 0 : 1; });

EM_JS(void, writeToConsole, (int level, const char* text), {
    const line = UTF8ToString(text);
    if (level >= 4)
        console.error(line);
    else if (level == 3)
        console.warn(line);
    else if (level == 2)
        console.info(line);
    else
        console.debug(line);
});

// The log in the browser's console at its own level (standard error would make every line a warning),
// at the log's threshold and above, as the terminal shows it.
void toConsole(const LogLine& line) {
    static_assert(int(LogPriority::Info) == 2 && int(LogPriority::Error) == 4);
    if (line.priority >= logThreshold()) writeToConsole(int(line.priority), line.text.c_str());
}

}  // namespace

bool WebHost::start(Application& application, const Options& options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys typed into the page's text field (see reportTextEditing) must not reach the game twice.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, options.canvasSelector.c_str());
    setLogSink(toConsole);
    if (!host::initLibraries(nullptr)) {
        host::quitLibraries();
        return false;
    }
    Clock::useReal();
    Product::makeCurrent(options.product);
    FileUtils::setAssetDirectory(options.assetDirectory);
    // A page that keeps nothing of this run (another tab holds the saved data, or the browser gives
    // the page no storage; web/storage.js) plays on a copy of it, and every save says it is not kept.
    SettingsStore::setSharedStoreReadOnly(EM_ASM_INT({ return Module.brisavelSyncs.disabled ? 1 : 0; }) != 0);
    FileUtils::setUserDataDirectory(options.userDataDirectory);
    FileUtils::setUserDataKept(pageKeepsData() != 0);

    s_page = new Page();
    s_page->onFrame = options.onFrame;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options.canvasSelector.c_str(), &cssWidth, &cssHeight);
    // Drawing is flat: the canvas gets no depth buffer to hold and clear (SDL asks for one by default).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // A window smaller than the canvas's CSS box: SDL then takes the box as the window's size, and
    // follows it when the page resizes, at the pixel ratio the page reports.
    s_page->window =
        SDL_CreateWindow(options.product.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         std::max(1, int(cssWidth / 2)), std::max(1, int(cssHeight / 2)),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s_page->window) {
        logError(LogCategory::Engine, "No window: %s", SDL_GetError());
        close(s_page);
        return false;
    }
    s_page->sdl = SDL_CreateRenderer(s_page->window, -1, SDL_RENDERER_ACCELERATED);
    if (!s_page->sdl) {
        logError(LogCategory::Engine, "No renderer: %s", SDL_GetError());
        close(s_page);
        return false;
    }
    s_page->loop = std::make_unique<WindowLoop>(s_page->window, s_page->sdl);
    if (!application.applicationDidFinishLaunching()) {
        close(s_page);
        return false;
    }
    // 0 frames per second: the browser's animation frames set the pace.
    emscripten_set_main_loop_arg(frame, s_page, 0, 0);
    return true;
}

}  // namespace eng

// For the page: its message over the game (a phone held upright) covers it, 1, or no longer, 0; the
// game goes to the background and comes back as for a hidden tab.
extern "C" EMSCRIPTEN_KEEPALIVE void brisavelSetCovered(int covered) {
    if (eng::s_page && eng::s_page->loop) eng::s_page->loop->setCovered(covered != 0);
}

// For the page's text field: what it typed, a deletion and the return key, as the keyboard gives them
// on the desktop, and the text of the box being edited (empty without one), the box's own rules
// applied (its length, no control characters).
extern "C" EMSCRIPTEN_KEEPALIVE void brisavelTypeText(const char* utf8) {
    eng::TextInput::insertText(utf8);
}
extern "C" EMSCRIPTEN_KEEPALIVE void brisavelDeleteBackward() {
    eng::TextInput::deleteBackward();
}
extern "C" EMSCRIPTEN_KEEPALIVE void brisavelPressReturn() {
    eng::TextInput::returnPressed();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* brisavelEditedText() {
    const eng::TextBox* box = eng::TextInput::activeBox();
    return box ? box->getText().c_str() : "";
}
#endif
