// A fresh folder for one test's saved data, removed with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class TemporaryFolder {
public:
    // Made by mkdtemp, not named by the process id: under node every test program has the same one,
    // and parallel programs would share their folders.
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisavel-flow-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};
