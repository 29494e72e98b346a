// A temporary folder for the run of one fuzz program: readers that only take file names read the
// input from here. Removed when the program ends normally; a crashed run leaves it in the temporary
// folder as brisavel-fuzz-<pid>, with the files of the input that crashed.
#pragma once

#include <filesystem>
#include <string>

namespace fuzz {

class FuzzFolder {
public:
    static FuzzFolder& instance();

    // Writes `bytes` as `name` (relative, folders made as needed); returns the file's full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Copies a file of the source tree (relative to its root) to `name`; returns the copy's full path.
    std::string copyFromSources(const std::string& sourceName, const std::string& name) const;

private:
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::filesystem::path m_path;
};

}  // namespace fuzz
