/*
 * Finds plug-ins by name, starts them and keeps each with its library handle until it is unloaded.
 * A name leads either to a factory registered in the program or to a shared library in one of the
 * search folders, and both ways end in start(), which calls the factory and records the module.
 * Unloading goes the other way: the record goes first, then the plug-in, then its library.
 */
#include "engine/PluginManager.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/time.h>

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Config.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Product.h"

namespace eng {
namespace {

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

double engineWallClockSeconds() {
    timeval now{};
    Clock::timeOfDay(&now);
    return double(now.tv_sec) + double(now.tv_usec) / 1e6;
}

void engineLog(const char* line) {
    logWarning(LogCategory::Engine, "%s", line);
}

// The static string keeps the returned pointer valid after the call, but the next call overwrites
// it, so a caller that needs the text for longer must copy it.
const char* engineUserDataDirectory() {
    static std::string folder;
    folder = withTrailingSlash(FileUtils::userDataDirectory());
    return folder.c_str();
}

std::string joined(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) text += (text.empty() ? "" : ", ") + folder;
    return text;
}

}  // namespace

PluginManager& PluginManager::instance() {
    static PluginManager manager;
    return manager;
}

PluginManager::~PluginManager() {
    unloadAll();
}

// The order is the priority, with the configured folder first. A program in /opt/app/bin/ adds
// /opt/app/bin/plugins/, then /opt/app/bin/../plugins/, then the install folder.
std::vector<std::string> PluginManager::searchFolders() const {
    std::vector<std::string> folders;
    if (const auto configured = Config::value("plugin_dir"))
        folders.push_back(withTrailingSlash(*configured));
    if (char* base = SDL_GetBasePath()) {
        const std::string programFolder = withTrailingSlash(base);
        SDL_free(base);
        folders.push_back(programFolder + "plugins/");
        folders.push_back(programFolder + "../plugins/");
        // Where `cmake --install` puts them next to bin/.
        const std::string& product = Product::current().name;
        if (!product.empty()) folders.push_back(programFolder + "../lib/" + product + "/plugins/");
    }
    return folders;
}

bool PluginManager::isPlainName(const std::string& name) {
    // A name is never a path: it cannot reach outside the plug-in folders.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// A plug-in that is already loaded is returned again, and a built-in wins over a library of the
// same name. The first folder that has the file decides: if that file cannot be loaded, later
// folders are not tried.
Plugin* PluginManager::loadPlugin(const std::string& name) {
    for (const Module& module : m_modules)
        if (module.name == name) return module.plugin;
    if (!isPlainName(name)) {
        logError(LogCategory::Engine, "Plug-in \"%s\": not a plain name, not loaded", name.c_str());
        return nullptr;
    }
    for (const auto& [builtInName, factory] : m_builtIns)
        if (builtInName == name) return start(factory, nullptr, name, "the program");
    const std::vector<std::string> folders = searchFolders();
    for (const std::string& folder : folders) {
        const std::string file = folder + "lib" + name + ".so";
        if (!FileUtils::exists(file)) continue;
        // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
        // keeps the plug-in's symbols out of the lookups of libraries loaded later.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            logWarning(LogCategory::Engine, "Plug-in %s: cannot load %s (%s)", name.c_str(), file.c_str(),
                       dlerror());
            return nullptr;
        }
        return createFrom(handle, name, file);
    }
    logInfo(LogCategory::Engine, "Plug-in %s: not found in %s", name.c_str(),
            folders.empty() ? "no folder" : joined(folders).c_str());
    return nullptr;
}

Plugin* PluginManager::createFrom(void* handle, const std::string& name, const std::string& file) {
    auto factory = reinterpret_cast<PluginFactory>(dlsym(handle, kPluginFactorySymbol));
    if (!factory) {
        logError(LogCategory::Engine, "Plug-in %s: %s has no %s", name.c_str(), file.c_str(),
                 kPluginFactorySymbol);
        dlclose(handle);
        return nullptr;
    }
    return start(factory, handle, name, file);
}

// `handle` is null for a built-in, which has no library to close. The context is a local of this
// call, so a factory must copy what it needs later and not keep the pointer.
Plugin* PluginManager::start(PluginFactory factory, void* handle, const std::string& name,
                             const std::string& file) {
    const PluginContext context{kPluginApiVersion, engineUserDataDirectory, engineWallClockSeconds,
                                engineLog};
    Plugin* plugin = factory(&context);
    if (!plugin) {
        logError(LogCategory::Engine, "Plug-in %s: %s did not start", name.c_str(), file.c_str());
        if (handle) dlclose(handle);
        return nullptr;
    }
    m_modules.push_back(Module{name, handle, plugin});
    return plugin;
}

void PluginManager::unloadPlugin(const std::string& name) {
    const auto found =
        std::find_if(m_modules.begin(), m_modules.end(), [&](const Module& m) { return m.name == name; });
    if (found == m_modules.end()) return;
    // Copied because the erase destroys the entry. `name` may refer into that same entry, as it
    // does when unloadAll() calls, so it must not be read after the erase.
    const Module module = *found;
    m_modules.erase(found);
    // The plug-in's destructor is code of the library, so it has to run before dlclose() can unmap
    // it.
    delete module.plugin;
    if (module.handle) dlclose(module.handle);
}

// Registering a name again replaces its factory for later loads; a plug-in already started from
// the old one stays as it is.
void PluginManager::registerBuiltIn(const std::string& name, PluginFactory factory) {
    for (auto& [builtInName, builtInFactory] : m_builtIns)
        if (builtInName == name) {
            builtInFactory = factory;
            return;
        }
    m_builtIns.emplace_back(name, factory);
}

// Newest first: after loading a and then b, b goes before a.
void PluginManager::unloadAll() {
    while (!m_modules.empty()) unloadPlugin(m_modules.back().name);
}

}  // namespace eng
