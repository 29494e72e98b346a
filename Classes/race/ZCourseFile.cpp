/*
 * Turns a map's custom properties into a course record. readRecord loads the map and hands its
 * properties to recordFromProperties, which parses the levels and the route through readNumbers
 * and gathers a message for each property it refuses. A record comes back only when nothing was
 * refused.
 */
#include "race/ZCourseFile.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/Ref.h"
#include "engine/TileMap.h"
#include "race/ZCourseRegistry.h"

namespace {

// How busy the water is at each level of a player's course: the events of the shipped courses' levels.
constexpr float kEventPeriod = 40.0f;
// Level i, counted from 0, brings 35 + 5 * i events: three levels get 35, 40 and 45, a tenth gets
// 80.
constexpr int kFirstLevelEvents = 35;
constexpr int kMoreEventsPerLevel = 5;
constexpr int kMostLevels = 10;

std::string textOf(const eng::ValueMap& properties, const char* key, const std::string& fallback) {
    const auto found = properties.find(key);
    return found == properties.end() ? fallback : found->second.asString();
}

// Whole numbers parted by blanks, each within [minimum, maximum]; false for anything else.
bool readNumbers(const std::string& text, long minimum, long maximum, std::vector<long>& numbers) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "1.5" and "90s" leave end short of
        // the terminator and are refused. A number too large for a long comes back as the largest
        // long, which the range test turns away.
        if (*end != '\0' || value < minimum || value > maximum) {
            return false;
        }
        numbers.push_back(value);
    }
    // Blank text also ends here, with no numbers added; a caller that needs at least one must test
    // for that, as readLevels does.
    return true;
}

}  // namespace

bool ZCourseFile::isMapFile(const std::string& nameOrPath) {
    // Case matters: "bay.tmx" is a map, "bay.TMX" is not.
    return std::filesystem::path(nameOrPath).extension() == ".tmx";
}

bool ZCourseFile::readLevels(const std::string& text, std::vector<ZRaceLevelConfig>& levels) {
    std::vector<long> limits;
    if (!readNumbers(text, 1, kLongestLimit, limits) || limits.empty() || limits.size() > kMostLevels) {
        return false;
    }
    for (size_t i = 0; i < limits.size(); ++i) {
        levels.emplace_back(limits[i], kEventPeriod, kFirstLevelEvents + kMoreEventsPerLevel * int(i));
    }
    return true;
}

bool ZCourseFile::readRoute(const std::string& text, std::vector<int>& route) {
    std::vector<long> buoys;
    if (!readNumbers(text, 0, 999, buoys)) {
        return false;
    }
    // The bound of 999 above keeps the narrowing from long to int exact.
    route.assign(buoys.begin(), buoys.end());
    return true;
}

std::optional<ZCourseRecord> ZCourseFile::recordFromProperties(const std::string& path,
                                                               const eng::ValueMap& properties,
                                                               std::vector<std::string>& problems) {
    ZCourseRecord record;
    record.name = textOf(properties, "name", std::filesystem::path(path).stem().string());
    record.buttonImage = kButton;
    record.selectedButtonImage = kSelectedButton;
    record.tileMapFile = path;
    record.status = COURSE_AVAILABLE;
    const std::string levels = textOf(properties, "levels", kDefaultLevels);
    if (!readLevels(levels, record.levels)) {
        problems.push_back("map property \"levels\" is \"" + levels +
                           "\": give each level's time limit in whole "
                           "seconds from 1 to " +
                           std::to_string(kLongestLimit) + ", at most " + std::to_string(kMostLevels) +
                           " of them, as \"" + kDefaultLevels + "\"");
    }
    const std::string route = textOf(properties, "route", "");
    if (!readRoute(route, record.route)) {
        problems.push_back("map property \"route\" is \"" + route +
                           "\": give the buoys' names in the order they are rounded, as \"0 1 0 1\"");
    }
    if (record.name.empty()) {
        problems.push_back("map property \"name\" is empty: give the course a name");
    }
    // Every property is looked at before giving up, so the player learns of all the refusals at
    // once. The test also counts whatever the list held on entry, so callers must pass an empty
    // one.
    if (!problems.empty()) {
        return std::nullopt;
    }
    // The hash reads the map file, name, status, levels and route from the record, so this must
    // come after they are set.
    record.storageName = "course-" + ZCourseRegistry::contentHashText(record);
    return record;
}

std::optional<ZCourseRecord> ZCourseFile::readRecord(const std::string& path,
                                                     std::vector<std::string>& problems) {
    const eng::RefPtr<eng::TileMap> map(eng::TileMap::create(path));
    if (!map) {
        problems.push_back("the map cannot be read (the line above says why)");
        return std::nullopt;
    }
    return recordFromProperties(path, map->getProperties(), problems);
}
