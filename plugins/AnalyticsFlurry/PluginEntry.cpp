// The module's one export: the engine's plug-in loader calls it once after loading the module.
#include <string_view>

#include "plugins/AnalyticsFlurry/JsonLinesAnalytics.h"

static_assert(std::string_view(eng::kPluginFactorySymbol) == "engineCreatePlugin",
              "the exported name below must be the one the loader looks up");

extern "C" __attribute__((visibility("default"))) eng::Plugin* engineCreatePlugin(
    const eng::PluginContext* context) {
    if (!context || context->apiVersion != eng::kPluginApiVersion) return nullptr;
    return new analyticsplugin::JsonLinesAnalytics(*context);
}
