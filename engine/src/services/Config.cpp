/*
 * Looks a setting up by name, first in the environment and then in the "name = value" file of the
 * user data folder. Nothing is cached: a lookup that the environment does not answer reads the
 * whole file again, so an edit to it counts from the next call on.
 */
#include "engine/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Product.h"

namespace eng {
namespace {

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Empty while no user data folder is set: never a file of the folder the program was started from.
std::string configFilePath() {
    std::string folder = FileUtils::userDataDirectory();
    const std::string file = Product::current().configFileName();
    if (folder.empty() || file.empty()) return "";
    if (folder.back() != '/') folder += '/';
    return folder + file;
}

}  // namespace

std::string Config::environmentName(const std::string& name) {
    return Product::current().environmentName(name);
}

std::optional<std::string> Config::value(const std::string& name) {
    const std::string variable = environmentName(name);
    const char* fromEnvironment = variable.empty() ? nullptr : std::getenv(variable.c_str());
    // A variable that is set but empty counts as not set, so the file still decides.
    if (fromEnvironment && *fromEnvironment) return std::string(fromEnvironment);
    return valueInFile(configFilePath(), name);
}

std::optional<std::string> Config::valueInFile(const std::string& path, const std::string& name) {
    if (path.empty()) return std::nullopt;
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::optional<std::string> found;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            // Only the position: the line may hold a secret.
            logWarning(LogCategory::Engine, "Config: %s line %d is not \"name = value\"; skipped",
                       path.c_str(), number);
            continue;
        }
        // The split is at the first '=', so "a = b=c" gives "b=c". A later line with the same name
        // replaces an earlier one, and "a =" gives an empty string, which is a found value and not
        // a missing one.
        if (trimmed(content.substr(0, equals)) == name) found = trimmed(content.substr(equals + 1));
    }
    return found;
}

}  // namespace eng
