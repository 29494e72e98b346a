// The page's program: the game in the web host, with the analytics plug-in linked in and registered
// under its plug-in name, the course files the page picks, and the frame counter that the page reads.
// The page test's program adds the probe that the test asks (BRISAVEL_PAGE_PROBE, web/WebProbe.h); the
// public page has none.
#include <emscripten.h>

#include "app/ZAnalytics.h"
#include "app/ZApplication.h"
#include "engine/Plugin.h"
#include "engine/PluginManager.h"
#include "engine/WebHost.h"
#include "web/WebCoursePicker.h"
#ifdef BRISAVEL_PAGE_PROBE
#include "web/WebProbe.h"
#endif

extern "C" eng::Plugin* engineCreatePlugin(const eng::PluginContext* context);

namespace {

EM_JS(void, tellPageOfFrame, (double workMilliseconds), {
    if (Module.onGameFrame) Module.onGameFrame(workMilliseconds);
});

void frameDrawn(double workMilliseconds) {
#ifdef BRISAVEL_PAGE_PROBE
    WebProbe::frameDrawn();
#endif
    tellPageOfFrame(workMilliseconds);
}

}  // namespace

int main() {
    eng::Product::makeCurrent(ZApplication::product());
    eng::PluginManager::instance().registerBuiltIn(ZAnalytics::kPluginName, engineCreatePlugin);
    // The page outlives main(): the browser runs the frames after it returns.
    static ZApplication application;
    WebCoursePicker::install();
    eng::WebHost::Options options;
    options.onFrame = frameDrawn;
    return eng::WebHost::start(application, options) ? 0 : 1;
}
