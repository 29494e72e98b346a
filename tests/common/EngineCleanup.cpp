// Every test program frees the engine's caches after its last test, so the sanitizer's leak report
// shows only memory that a test itself lost.
#include <gtest/gtest.h>

#include "engine/EngineResources.h"
#include "engine/PluginManager.h"

namespace {

class EngineCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        eng::releaseEngineResources();
        eng::PluginManager::instance().unloadAll();
    }
};

const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new EngineCleanup);

}  // namespace
