// Content and saved-data locations, and whole-file reads.
#include "engine/FileUtils.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Product.h"

namespace eng {

namespace {

// Turns content names into full paths, reads whole files and keeps the folder for saved data.
// Content comes from the folder given to setAssetDirectory or, until that is called, from the
// current product's; exists and readFile both go through fullPath to find it. The data folder is
// tested when it is set, and an empty string stands for having none. Folders that are not empty
// are stored with a closing slash, so a file name can be added straight on.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// Made absolute once, so that a resolved name resolves to itself: readers hand resolved paths on to
// readers that resolve them again.
std::string absoluteFolder(const std::string& dir) {
    if (dir.empty()) return dir;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    return withTrailingSlash(error ? dir : absolute.string());
}

// Unset until a host or a test sets it: the current product's content until then.
std::optional<std::string>& assetDir() {
    static std::optional<std::string> dir;
    return dir;
}

const std::string& currentAssetDir() {
    std::optional<std::string>& dir = assetDir();
    // A folder that was set wins even when it is empty, since the optional tells "set to empty"
    // from "not set".
    if (dir) return *dir;
    // Followed, not kept: the product may become current after a first look.
    static std::string productFolder;
    static std::string fromProduct;
    const std::string& folder = Product::current().builtAssetDirectory;
    // The absolute path is worked out again only when the product's folder changes, so ordinary
    // look-ups skip that work.
    if (folder != productFolder) {
        productFolder = folder;
        fromProduct = absoluteFolder(folder);
    }
    return fromProduct;
}

std::string& userDataDir() {
    static std::string dir;
    return dir;
}

bool s_userDataKept = true;

// Why saved data cannot go into `dir` ("" when it can, or when no folder is asked for).
std::string unusableFolderReason(const std::string& dir) {
    if (dir.empty()) return {};
    std::error_code error;
    // Testing a folder also creates it, parents included; one that already exists is not an error.
    std::filesystem::create_directories(dir, error);
    if (error) return error.message();
    if (!std::filesystem::is_directory(dir, error)) return "not a folder";
    // Creating files in a folder takes both write and search permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

}  // namespace

void FileUtils::setAssetDirectory(const std::string& dir) {
    assetDir() = absoluteFolder(dir);
}

const std::string& FileUtils::assetDirectory() {
    return currentAssetDir();
}

std::string FileUtils::fullPath(const std::string& name) {
    // Absolute paths pass through unchanged, which lets callers resolve a path twice.
    if (name.empty() || name.front() == '/') return name;
    // With the folder "/data/", the name "a/b.png" becomes "/data/a/b.png".
    return currentAssetDir() + name;
}

bool FileUtils::exists(const std::string& path) {
    std::error_code error;
    // A folder gives false, and so does a failed look-up, which does not throw because an error
    // code is passed.
    return std::filesystem::is_regular_file(fullPath(path), error);
}

std::optional<std::string> FileUtils::readFile(const std::string& name) {
    const std::string path = fullPath(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError(LogCategory::Content, "FileUtils: cannot open \"%s\"", path.c_str());
        return std::nullopt;
    }
    std::ostringstream bytes;
    // For an empty file this puts only `bytes` in a failed state; its str() still works, so the
    // caller gets an empty string and not nullopt.
    bytes << in.rdbuf();
    if (in.bad()) {
        logError(LogCategory::Content, "FileUtils: error while reading \"%s\"", path.c_str());
        return std::nullopt;
    }
    return bytes.str();
}

std::string FileUtils::directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept: "a/b.png" gives "a/", and "b.png" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void FileUtils::setUserDataDirectory(const std::string& dir) {
    const std::string problem = unusableFolderReason(dir);
    if (!problem.empty()) {
        logWarning(LogCategory::Engine,
                   "Data folder \"%s\" cannot be used (%s); settings are kept in memory for this run",
                   dir.c_str(), problem.c_str());
    }
    // An unusable folder is stored as empty, just as if none had been asked for.
    userDataDir() = problem.empty() ? withTrailingSlash(dir) : std::string();
}

const std::string& FileUtils::userDataDirectory() {
    std::string& dir = userDataDir();
    if (!dir.empty()) {
        std::error_code error;
        // Repeated at each call, so a folder deleted during the run is made again. The path is
        // returned even when this fails.
        std::filesystem::create_directories(dir, error);
        if (error)
            logWarning(LogCategory::Engine, "FileUtils: cannot create the data folder \"%s\": %s",
                       dir.c_str(), error.message().c_str());
    }
    return dir;
}

void FileUtils::setUserDataKept(bool kept) {
    // Only recorded here; userDataDirectory gives the same answer either way.
    s_userDataKept = kept;
}

bool FileUtils::isUserDataKept() {
    return s_userDataKept;
}

}  // namespace eng
