// Players' courses for the tests: Triangle's map copied into the data folder's course folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "race/ZCourseRegistry.h"

namespace player_courses {

// Triangle's map as a player's course in the data folder, named `name`; `change` (from, to) makes a
// mistake in it.
inline void write(const std::string& file, const std::string& name,
                  std::pair<std::string, std::string> change = {}) {
    namespace fs = std::filesystem;
    const fs::path folder = ZCourseRegistry::playerCourseFolder();
    const fs::path assets = BRISAVEL_DEFAULT_ASSET_DIR;
    fs::create_directories(folder);
    fs::copy_file(assets / "TileMaps/sea_tiles.png", folder / "sea_tiles.png",
                  fs::copy_options::skip_existing);
    std::ifstream in(assets / "TileMaps/sailingField_triangle.tmx");
    std::string map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    map.insert(map.find(" <tileset"),
               " <properties><property name=\"name\" value=\"" + name + "\"/></properties>\n");
    if (!change.first.empty()) {
        map.replace(map.find(change.first), change.first.size(), change.second);
    }
    std::ofstream(folder / file) << map;
}

}  // namespace player_courses
