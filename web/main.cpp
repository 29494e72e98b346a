// The page's program: the game in the web host, with the analytics plug-in linked in and registered
// under its plug-in name, the course files the page picks, and the frame counter and game probe that the
// page and its tests read.
#include <emscripten.h>

#include "app/ZAnalytics.h"
#include "app/ZApplication.h"
#include "engine/Plugin.h"
#include "engine/PluginManager.h"
#include "engine/WebHost.h"
#include "web/WebCoursePicker.h"
#include "web/WebProbe.h"

extern "C" eng::Plugin* engineCreatePlugin(const eng::PluginContext* context);

int main() {
    eng::Product::makeCurrent(ZApplication::product());
    eng::PluginManager::instance().registerBuiltIn(ZAnalytics::kPluginName, engineCreatePlugin);
    // The page outlives main(): the browser runs the frames after it returns.
    static ZApplication application;
    WebCoursePicker::install();
    eng::WebHost::Options options;
    options.onFrame = [](double workMilliseconds) { WebProbe::frameDrawn(workMilliseconds); };
    return eng::WebHost::start(application, options) ? 0 : 1;
}
