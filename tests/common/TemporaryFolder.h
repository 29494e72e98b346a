// A fresh folder for one test's files, removed with the object: every test that writes files makes
// its folder with this, and none by hand.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class TemporaryFolder {
public:
    // Made by mkdtemp, never named by the clock or the process id: test programs run side by side (and
    // under node every program has the same id) took the same folder, and one removed it under another.
    explicit TemporaryFolder(const std::string& prefix = "brisavel-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) m_folder = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // False when the folder could not be made (then every path below is empty or relative).
    bool made() const { return !m_folder.empty(); }
    const std::filesystem::path& folder() const { return m_folder; }
    // Without a final slash.
    std::string path() const { return m_folder.string(); }
    // A file of the folder.
    std::string file(const std::string& name) const { return (m_folder / name).string(); }

private:
    std::filesystem::path m_folder;
};
