// Loads plug-in modules by name with dlopen. "lib<name>.so" is looked for, in this order, in the folder
// of the setting "plugin_dir" (see Config.h), in "<folder of the program>/plugins/" (an installed game)
// and in "<folder of the program>/../plugins/" (the build tree, where the program sits in a sub-folder
// and the modules in <build>/plugins). Names are plain words (letters, digits, '_' and '-').
// Where modules cannot be loaded (the web build), a plug-in linked into the program is registered by
// name with its factory instead, and found before any folder is searched.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Plugin.h"

namespace eng {

class PluginManager {
public:
    static PluginManager& instance();
    ~PluginManager();
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // The plug-in, owned by the manager until it is unloaded; the same object when already loaded.
    // Null, with one log line, when no module of that name loads or its factory gives nothing.
    Plugin* loadPlugin(const std::string& name);
    // Destroys the plug-in and closes its module; pointers to it and its services die with it.
    void unloadPlugin(const std::string& name);
    // Unloads every plug-in, newest first (at shutdown; the destructor does it too).
    void unloadAll();
    std::vector<std::string> searchFolders() const;
    // A plug-in linked into the program: loadPlugin(name) calls `factory` instead of loading a module.
    void registerBuiltIn(const std::string& name, PluginFactory factory);

private:
    struct Module {
        std::string name;
        void* handle;  // null for a built-in plug-in
        Plugin* plugin;
    };
    PluginManager() = default;
    static bool isPlainName(const std::string& name);
    Plugin* createFrom(void* handle, const std::string& name, const std::string& file);
    Plugin* start(PluginFactory factory, void* handle, const std::string& name, const std::string& file);

    std::vector<Module> m_modules;
    std::vector<std::pair<std::string, PluginFactory>> m_builtIns;
};

}  // namespace eng
