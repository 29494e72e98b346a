/*
 * Gives a fuzz process one temporary folder, made on first use and named after its process id.
 * Files reach it through write, which copyFromSources also uses after reading from the source
 * tree. A folder, source or output file that fails prints the reason and aborts, so a target does
 * not go on without its input.
 */
#include "fuzz/FuzzFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {

FuzzFolder& FuzzFolder::instance() {
    static FuzzFolder s_folder;
    return s_folder;
}

FuzzFolder::FuzzFolder()
    : m_path(std::filesystem::temp_directory_path() / ("brisavel-fuzz-" + std::to_string(::getpid()))) {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);  // a folder left by an earlier process of the same id
    // create_directories also returns false for a folder that already exists, so the removal above
    // has to come first.
    if (!std::filesystem::create_directories(m_path, error)) {
        std::fprintf(stderr, "fuzz: cannot make %s: %s\n", m_path.c_str(), error.message().c_str());
        std::abort();
    }
}

FuzzFolder::~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string FuzzFolder::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = m_path / name;
    std::error_code ignored;
    // An error here can be ignored because opening the file then fails and is caught below.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the last bytes, so a late write error shows in the test that follows.
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path.string();
}

std::string FuzzFolder::copyFromSources(const std::string& sourceName, const std::string& name) const {
    const std::string source = std::string(BRISAVEL_SOURCE_DIR) + "/" + sourceName;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz: cannot read %s\n", source.c_str());
        std::abort();
    }
    return write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace fuzz
