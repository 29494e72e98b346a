// The analytics service of the game's plug-in: every call becomes one JSON line appended to
// analytics.jsonl in the user data folder, for example
//   {"kind":"event","name":"race end","parameters":{"course":"Basic"},
//    "time":"2026-01-02T10:00:00.250Z","session":1}                      (on one line)
// Kinds: "event", "timed event begin", "timed event end" (with "duration" in seconds when its begin was
// seen), "session start", "session continue" (started again within the continue time after a stop),
// "session stop" and "uncaught exception". "session" is the number of the open session, or null.
// The application key is accepted and dropped: it is never written anywhere.
#pragma once

#include <exception>
#include <map>
#include <string>

#include "engine/AnalyticsInterface.h"
#include "engine/Plugin.h"

namespace analyticsplugin {

class JsonLinesAnalytics final : public eng::Plugin, public eng::AnalyticsInterface {
public:
    explicit JsonLinesAnalytics(const eng::PluginContext& context);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    eng::AnalyticsInterface* analytics() override { return this; }

    void startSession(const std::string& appKey) override;
    void stopSession() override;
    void logEvent(const std::string& name, const Parameters* parameters) override;
    void logTimedEventBegin(const std::string& name) override;
    void logTimedEventEnd(const std::string& name) override;
    void setDebugMode(bool enabled) override;
    void setCaptureUncaughtException(bool enabled) override;
    void setSessionContinueMillis(long milliseconds) override;
    std::string getSdkVersion() override;

private:
    // `fields` are extra members, already JSON, each starting with a comma.
    void appendLine(const char* kind, const std::string& fields);
    void writeLine(const std::string& line);
    // The file for the current user data folder, opened (again) when the folder has moved; -1 when none.
    int currentFile();
    static std::string timeText(double secondsSinceEpoch);
    static void onTerminate();

    const char* (*m_userDataDirectory)();
    double (*m_clock)();
    void (*m_log)(const char*);
    std::string m_path;  // of the open file
    int m_file = -1;
    bool m_problemReported = false;  // one log line per file
    bool m_debugMode = false;

    int m_openSession = 0;  // 0 when no session is open
    int m_lastSession = 0;
    double m_lastStop = 0.0;
    long m_continueMillis = 10000;
    std::map<std::string, double> m_timedEventStarts;

    std::terminate_handler m_previousTerminate = nullptr;
    static JsonLinesAnalytics* s_capturing;
};

}  // namespace analyticsplugin
