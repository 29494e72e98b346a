/*
 * Keeps one pointer to the loaded plug-in's analytics interface and passes every session and event
 * call through it. Loading sets the pointer and reads the application key, which later sessions
 * reuse; unloading clears it. While it is null, the calls in between return without effect, so
 * callers need no check of their own.
 */
#include "app/ZAnalytics.h"

#include "engine/AnalyticsInterface.h"
#include "engine/Config.h"
#include "engine/Log.h"
#include "engine/Plugin.h"
#include "engine/PluginManager.h"

namespace {
// The service's application key: a setting of the installation, never in the code and never logged.
std::string s_strAppKey;
}  // namespace

eng::AnalyticsInterface* ZAnalytics::s_analyticsPlugin = nullptr;

void ZAnalytics::loadAnalyticsPlugin() {
    eng::Plugin* plugin = eng::PluginManager::instance().loadPlugin(kPluginName);
    s_strAppKey = eng::Config::value(kAppKeySetting).value_or("");
    // Null both when the plug-in did not load and when it offers no analytics, so one test covers
    // both cases.
    s_analyticsPlugin = plugin ? plugin->analytics() : nullptr;
    if (!s_analyticsPlugin) {
        return;
    }
    s_analyticsPlugin->setDebugMode(false);
    s_analyticsPlugin->startSession(s_strAppKey);
    s_analyticsPlugin->setCaptureUncaughtException(true);
    s_analyticsPlugin->setSessionContinueMillis(kSessionContinueMillis);
    eng::logInfo(eng::LogCategory::Game, "Flurry sdk version : %s",
                 s_analyticsPlugin->getSdkVersion().c_str());
}

void ZAnalytics::startSession() {
    if (!s_analyticsPlugin) {
        return;
    }
    s_analyticsPlugin->startSession(s_strAppKey);
    s_analyticsPlugin->logEvent("session start", nullptr);
}

void ZAnalytics::stopSession() {
    if (!s_analyticsPlugin) {
        return;
    }
    // Logged before the session is closed so that the event still belongs to it; startSession
    // mirrors this by opening first.
    s_analyticsPlugin->logEvent("session stop", nullptr);
    s_analyticsPlugin->stopSession();
}

void ZAnalytics::logEvent(const char* eventName, const Parameters* parameters) {
    if (s_analyticsPlugin && eventName) {
        s_analyticsPlugin->logEvent(eventName, parameters);
    }
}

void ZAnalytics::logTimedEventBegin(const char* eventName) {
    if (s_analyticsPlugin && eventName) {
        s_analyticsPlugin->logTimedEventBegin(eventName);
    }
}

void ZAnalytics::logTimedEventEnd(const char* eventName) {
    if (s_analyticsPlugin && eventName) {
        s_analyticsPlugin->logTimedEventEnd(eventName);
    }
}

bool ZAnalytics::isAvailable() {
    return s_analyticsPlugin != nullptr;
}

void ZAnalytics::unloadAnalyticsPlugin() {
    // Cleared before the plug-in goes, so no later event can reach an interface that went with it.
    s_analyticsPlugin = nullptr;
    eng::PluginManager::instance().unloadPlugin(kPluginName);
}
