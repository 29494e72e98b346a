// The analytics service as a plug-in offers it (see Plugin.h). Events are a name and an optional map
// of text parameters. The application key passed to startSession is a secret: a service uses it to
// identify the game and must never log or store it.
#pragma once

#include <map>
#include <string>

namespace eng {

class AnalyticsInterface {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~AnalyticsInterface() = default;

    virtual void startSession(const std::string& appKey) = 0;
    virtual void stopSession() = 0;
    // `parameters` may be null (an event without parameters); it is read during the call only.
    virtual void logEvent(const std::string& name, const Parameters* parameters) = 0;
    virtual void logTimedEventBegin(const std::string& name) = 0;
    virtual void logTimedEventEnd(const std::string& name) = 0;
    virtual void setDebugMode(bool enabled) = 0;
    virtual void setCaptureUncaughtException(bool enabled) = 0;
    // A session started again within this time after it stopped continues the stopped one.
    virtual void setSessionContinueMillis(long milliseconds) = 0;
    virtual std::string getSdkVersion() = 0;
};

}  // namespace eng
