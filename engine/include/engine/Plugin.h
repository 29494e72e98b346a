// What a plug-in module gives the engine. A module "lib<name>.so" exports one C function named by
// kPluginFactorySymbol, of type PluginFactory; the engine calls it once after loading the module and
// owns the returned object, which it deletes before it closes the module. A plug-in offers services
// through the accessors below (null when it does not offer one).
// Header only: plug-ins include it without linking the engine.
#pragma once

namespace eng {

class AnalyticsInterface;

constexpr int kPluginApiVersion = 1;
constexpr const char* kPluginFactorySymbol = "brisavelCreatePlugin";

// What the engine tells a plug-in at creation; valid only during the factory call (copy what you keep,
// except the function pointers, which stay valid while the module is loaded).
struct PluginContext {
    int apiVersion;                 // kPluginApiVersion of the engine that loads the module
    const char* userDataDirectory;  // where the plug-in may keep files, with a trailing '/'; "" when none is set
    double (*wallClockSeconds)();   // the engine's clock (virtual in headless runs), seconds since the epoch
    void (*log)(const char* line);  // one line to the engine's log
};

class Plugin {
public:
    virtual ~Plugin() = default;
    virtual AnalyticsInterface* analytics() { return nullptr; }
};

// Returns null when the module cannot work with this engine (another apiVersion) or fails to start.
using PluginFactory = Plugin* (*)(const PluginContext* context);

}  // namespace eng
