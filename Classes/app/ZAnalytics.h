// The game's analytics events, sent through the analytics plug-in when one is loaded. Without the
// plug-in (or when it offers no analytics), every operation quietly does nothing.
#pragma once

#include <map>
#include <string>

namespace eng {
class AnalyticsInterface;
}

class ZAnalytics {
public:
    using Parameters = std::map<std::string, std::string>;

    ZAnalytics() = delete;

    // Loads the analytics plug-in, takes the application key from the installation's settings and
    // opens the first session.
    static void loadAnalyticsPlugin();
    static void startSession();
    static void stopSession();
    // `parameters` may be null: an event without parameters.
    static void logEvent(const char* eventName, const Parameters* parameters);
    static void logTimedEventBegin(const char* eventName);
    static void logTimedEventEnd(const char* eventName);

    // Whether the analytics interface is there (events are sent).
    static bool isAvailable();
    // Stops using the plug-in and unloads it (at shutdown): events are dropped from then on.
    static void unloadAnalyticsPlugin();

    static constexpr const char* kPluginName = "AnalyticsFlurry";
    static constexpr const char* kAppKeySetting = "analytics_app_key";
    static constexpr long kSessionContinueMillis = 10000;

private:
    static eng::AnalyticsInterface* s_analyticsPlugin;
};
