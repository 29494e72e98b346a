// The web build links the analytics plug-in into each test program: it is registered under its plug-in
// name before any test runs, as the page's program does, so the tests load it by name as elsewhere.
#ifdef __EMSCRIPTEN__
#include "app/ZAnalytics.h"
#include "engine/Plugin.h"
#include "engine/PluginManager.h"

extern "C" eng::Plugin* engineCreatePlugin(const eng::PluginContext* context);

namespace {

const bool kRegistered = [] {
    eng::PluginManager::instance().registerBuiltIn(ZAnalytics::kPluginName, engineCreatePlugin);
    return true;
}();

}  // namespace
#endif
