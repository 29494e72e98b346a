// Shared by the content tests: log capture, test data paths and fresh temporary folders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"

namespace content_test {

class LogCapture {
public:
    LogCapture() {
        eng::setLogSink([this](const eng::LogLine& line) { m_lines.push_back(line.text); });
    }
    ~LogCapture() { eng::setLogSink(nullptr); }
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

// Objects made by create() sit in the release pool until the frame loop drains it; tests have no
// frame loop, so the pool is drained after each test.
class DrainReleasePool : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { eng::ReleasePool::drain(); }
};
inline const bool kDrainsReleasePool = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainReleasePool);
    return true;
}();

inline std::string dataPath(const std::string& relative) {
    return std::string(BRISAVEL_TEST_DATA_DIR) + "/content/" + relative;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A new empty folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0;; ++attempt) {
            m_path =
                base / ("brisavel-content-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
            if (std::filesystem::create_directory(m_path)) break;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace content_test
