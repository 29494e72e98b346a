// Plug-ins linked into the program (the web build has no module loader): found by name before any
// folder, started with the engine's context, owned and deleted by the manager like a loaded module.
#include <gtest/gtest.h>

#include "engine/PluginManager.h"

using eng::Plugin;
using eng::PluginContext;
using eng::PluginManager;

namespace {

int s_alive = 0;
int s_apiVersionSeen = 0;

class CountedPlugin : public Plugin {
public:
    CountedPlugin() { ++s_alive; }
    ~CountedPlugin() override { --s_alive; }
};

Plugin* makeCounted(const PluginContext* context) {
    s_apiVersionSeen = context ? context->apiVersion : -1;
    return new CountedPlugin();
}

Plugin* makeNothing(const PluginContext*) {
    return nullptr;
}

TEST(BuiltInPlugins, LoadOnceAndAreDeletedOnUnload) {
    PluginManager& plugins = PluginManager::instance();
    plugins.registerBuiltIn("CountedOnce", makeCounted);
    Plugin* first = plugins.loadPlugin("CountedOnce");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s_apiVersionSeen, eng::kPluginApiVersion);
    EXPECT_EQ(plugins.loadPlugin("CountedOnce"), first);
    EXPECT_EQ(s_alive, 1);
    plugins.unloadPlugin("CountedOnce");
    EXPECT_EQ(s_alive, 0);
    // Registered still: a later load starts a new one.
    ASSERT_NE(plugins.loadPlugin("CountedOnce"), nullptr);
    plugins.unloadAll();
    EXPECT_EQ(s_alive, 0);
}

TEST(BuiltInPlugins, AFactoryThatGivesNothingLoadsNothing) {
    PluginManager& plugins = PluginManager::instance();
    plugins.registerBuiltIn("GivesNothing", makeNothing);
    EXPECT_EQ(plugins.loadPlugin("GivesNothing"), nullptr);
    // Registering the name again replaces the factory.
    plugins.registerBuiltIn("GivesNothing", makeCounted);
    EXPECT_NE(plugins.loadPlugin("GivesNothing"), nullptr);
    plugins.unloadAll();
    EXPECT_EQ(s_alive, 0);
}

TEST(BuiltInPlugins, NamesAreStillPlainWords) {
    PluginManager& plugins = PluginManager::instance();
    plugins.registerBuiltIn("../Escapes", makeCounted);
    EXPECT_EQ(plugins.loadPlugin("../Escapes"), nullptr);
    EXPECT_EQ(s_alive, 0);
}

}  // namespace
