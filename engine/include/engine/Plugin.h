// What a plug-in module gives the engine. A module "lib<name>.so" exports one C function named by
// kPluginFactorySymbol, of type PluginFactory; the engine calls it once after loading the module and
// owns the returned object, which it deletes before it closes the module. A plug-in offers services
// through the accessors below (null when it does not offer one).
// Header only: plug-ins include it without linking the engine.
#pragma once

namespace eng {

class AnalyticsInterface;

constexpr int kPluginApiVersion = 1;
constexpr const char* kPluginFactorySymbol = "engineCreatePlugin";

// What the engine tells a plug-in at creation; the structure is valid only during the factory call, its
// function pointers while the module is loaded.
struct PluginContext {
    int apiVersion;  // kPluginApiVersion of the engine that loads the module
    // Where the plug-in may keep files, with a trailing '/' ("" while none is set); the text lasts until
    // the next call. Ask at each use: a host may move the folder (each headless run has its own).
    const char* (*userDataDirectory)();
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
