/*
 * Turns analytics calls into JSON lines and appends them to a file. The public methods build only
 * the members special to their event; appendLine adds the kind, time and session number, and
 * writeLine shows the line and writes it to the descriptor from currentFile. That descriptor is
 * opened at the first line and kept until the folder changes or the object is destroyed. Session
 * numbers and the starts of timed events live in memory only, so numbering begins at 1 again with
 * each new object.
 */
#include "plugins/AnalyticsFlurry/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "plugins/AnalyticsFlurry/JsonText.h"

namespace analyticsplugin {

// A terminate handler takes no argument, so the capturing object is found through this pointer.
// One object at a time can hold it.
JsonLinesAnalytics* JsonLinesAnalytics::s_capturing = nullptr;

namespace {
#ifdef __EMSCRIPTEN__
// In a browser the console is where the events can be watched (the file stays in the page's storage):
// on the standard output, the console's log. The engine's log would make each event a warning.
constexpr bool kEchoToStandardOutput = true;
#else
constexpr bool kEchoToStandardOutput = false;
#endif
}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const eng::PluginContext& context)
    : m_userDataDirectory(context.userDataDirectory), m_clock(context.wallClockSeconds), m_log(context.log) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    // Puts the earlier terminate handler back if this object had replaced it; otherwise
    // onTerminate would later use a destroyed object.
    setCaptureUncaughtException(false);
    if (m_file >= 0) close(m_file);
}

void JsonLinesAnalytics::startSession(const std::string& /*appKey: identifies the game to a remote
                                                               service; this one keeps no copy*/) {
    if (m_openSession) return;
    // With the default 10000 ms, a stop at 100.0 s and a start at 109.5 s continue the same
    // session, while a start at 110.5 s takes the next number. m_lastSession is 0 until a session
    // has stopped, so the first start always opens session 1.
    const bool continues = m_lastSession && (m_clock() - m_lastStop) * 1000.0 <= double(m_continueMillis);
    m_openSession = continues ? m_lastSession : m_lastSession + 1;
    appendLine(continues ? "session continue" : "session start", "");
}

void JsonLinesAnalytics::stopSession() {
    if (!m_openSession) return;
    // Written before m_openSession is cleared, so the line still carries the number of the session
    // it ends.
    appendLine("session stop", "");
    m_lastSession = m_openSession;
    m_lastStop = m_clock();
    m_openSession = 0;
}

void JsonLinesAnalytics::logEvent(const std::string& name, const Parameters* parameters) {
    std::string fields = ",\"name\":" + JsonText::quoted(name) + ",\"parameters\":{";
    if (parameters) {
        bool first = true;
        for (const auto& [key, value] : *parameters) {
            fields += (first ? "" : ",") + JsonText::quoted(key) + ":" + JsonText::quoted(value);
            first = false;
        }
    }
    appendLine("event", fields + "}");
}

void JsonLinesAnalytics::logTimedEventBegin(const std::string& name) {
    // A second begin with the same name replaces the first start, so the duration counts from the
    // latest begin.
    m_timedEventStarts[name] = m_clock();
    appendLine("timed event begin", ",\"name\":" + JsonText::quoted(name));
}

void JsonLinesAnalytics::logTimedEventEnd(const std::string& name) {
    std::string fields = ",\"name\":" + JsonText::quoted(name);
    const auto start = m_timedEventStarts.find(name);
    // An end without a begin is still written, just without a duration. Erasing the start keeps a
    // repeated end from measuring from the old begin.
    if (start != m_timedEventStarts.end()) {
        char duration[48];
        std::snprintf(duration, sizeof duration, ",\"duration\":%.3f", m_clock() - start->second);
        fields += duration;
        m_timedEventStarts.erase(start);
    }
    appendLine("timed event end", fields);
}

void JsonLinesAnalytics::setDebugMode(bool enabled) {
    m_debugMode = enabled;
}

void JsonLinesAnalytics::setCaptureUncaughtException(bool enabled) {
    // While another object is capturing, enabling does nothing. Enabling twice on the same object
    // is also ignored, which keeps m_previousTerminate from becoming onTerminate itself and
    // calling itself without end.
    if (enabled && s_capturing == nullptr) {
        s_capturing = this;
        m_previousTerminate = std::set_terminate(onTerminate);
    } else if (!enabled && s_capturing == this) {
        std::set_terminate(m_previousTerminate);
        s_capturing = nullptr;
    }
}

void JsonLinesAnalytics::setSessionContinueMillis(long milliseconds) {
    m_continueMillis = milliseconds;
}

std::string JsonLinesAnalytics::getSdkVersion() {
    return "JSON lines 1.0";
}

void JsonLinesAnalytics::onTerminate() {
    JsonLinesAnalytics* self = s_capturing;
    if (!self) std::abort();
    // Written first because the previous handler is not expected to return. The abort at the end
    // covers a null handler and one that does return.
    self->appendLine("uncaught exception", "");
    if (self->m_previousTerminate) self->m_previousTerminate();
    std::abort();
}

std::string JsonLinesAnalytics::timeText(double secondsSinceEpoch) {
    // Rounding down rather than toward zero keeps the fraction positive for times before 1970:
    // -0.25 becomes second -1 and 750 ms.
    const double whole = std::floor(secondsSinceEpoch);
    const auto seconds = static_cast<time_t>(whole);
    const int millis = std::clamp(int((secondsSinceEpoch - whole) * 1000.0), 0, 999);
    tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

void JsonLinesAnalytics::appendLine(const char* kind, const std::string& fields) {
    const std::string session = m_openSession ? std::to_string(m_openSession) : "null";
    writeLine("{\"kind\":" + JsonText::quoted(kind) + fields +
              ",\"time\":" + JsonText::quoted(timeText(m_clock())) + ",\"session\":" + session + "}\n");
}

int JsonLinesAnalytics::currentFile() {
    const std::string folder = m_userDataDirectory();
    // The file name is joined on as it is, so the folder text must already end with a separator.
    const std::string path = folder.empty() ? "" : folder + "analytics.jsonl";
    // A path that failed to open is not tried again while the folder stays the same:
    // m_problemReported is set and -1 is returned each time. A new path gets a fresh attempt.
    if (path == m_path && (m_file >= 0 || m_problemReported)) return m_file;
    if (m_file >= 0) close(m_file);
    m_path = path;
    m_file = path.empty() ? -1 : open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    m_problemReported = m_file < 0;
    if (path.empty())
        m_log("AnalyticsFlurry: no user data folder; events are not kept");
    else if (m_file < 0)
        m_log(("AnalyticsFlurry: cannot open " + path + " (" + std::strerror(errno) + ")").c_str());
    return m_file;
}

void JsonLinesAnalytics::writeLine(const std::string& line) {
    const std::string shown = "AnalyticsFlurry: " + line.substr(0, line.size() - 1);
    if (m_debugMode) {
        m_log(shown.c_str());
    } else if (kEchoToStandardOutput) {
        std::printf("%s\n", shown.c_str());
    }
    const int file = currentFile();
    // One write per line: with O_APPEND a line is never interleaved with another writer's.
    size_t written = 0;
    // A short write goes on from the first unwritten byte and an interrupted one is repeated; any
    // other failure drops the rest of the line.
    while (file >= 0 && written < line.size()) {
        const ssize_t n = write(file, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += size_t(n);
    }
    // The flag limits only the reporting: the file stays open, so later lines are still tried.
    if (file >= 0 && written < line.size() && !m_problemReported) {
        m_problemReported = true;
        m_log(("AnalyticsFlurry: cannot write " + m_path + " (" + std::strerror(errno) + ")").c_str());
    }
}

}  // namespace analyticsplugin
