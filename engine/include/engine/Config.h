// Settings of the installation that do not belong in the code: keys of outside services, extra folders.
// A setting "name" is read from the environment variable <PRODUCT>_<NAME> (upper case, characters other
// than letters and digits become '_'; see Product), else from the file "<product>.conf" in the user data
// folder,
// whose lines are "name = value" ('#' starts a comment line; blank lines are skipped; the last line
// of a name wins). An empty environment variable counts as unset.
// Values may be secrets (the analytics key): nothing here ever writes a value to the log.
#pragma once

#include <optional>
#include <string>

namespace eng {

class Config {
public:
    static std::optional<std::string> value(const std::string& name);
    // The environment variable that overrides `name`: the current product's.
    static std::string environmentName(const std::string& name);

private:
    static std::optional<std::string> valueInFile(const std::string& path, const std::string& name);
};

}  // namespace eng
