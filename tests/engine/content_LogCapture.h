// Collects engine log lines during a test (and keeps them off standard error).
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

namespace content_test {

// Redirects the engine's log for as long as the object lives: the constructor installs a sink that
// appends to the list the queries read, the destructor removes it. Sink and switch are global, so
// captures should not overlap.
class LogCapture {
public:
    LogCapture() {
        eng::setLogToStandardError(false);
        eng::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    ~LogCapture() {
        eng::setLogSink(nullptr);
        eng::setLogToStandardError(true);
    }
    // The sink holds this object's address, so a copy would not receive lines, yet its destructor
    // would remove the sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& fragment) const {
        for (const std::string& line : m_lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

inline std::string dataPath(const std::string& relative) {
    return std::string(BRISAVEL_TEST_DATA_DIR) + "/content/" + relative;
}

}  // namespace content_test
