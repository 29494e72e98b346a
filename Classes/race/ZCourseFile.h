// A course drawn by a player: a Tiled map whose own custom properties hold its record: "name" (the
// file's name without ".tmx" when absent), "levels" (each level's time limit in whole seconds,
// "180 150 120" when absent) and "route" (the buoys' names in rounding order, as "0 1 0 1"; absent:
// every buoy once, in the order of their names). Its progress, best list and ghosts are stored under a
// key made of the map's content and record, so an edited map starts a new list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"
#include "race/ZCourseRecord.h"

class ZCourseFile {
public:
    ZCourseFile() = delete;

    static constexpr const char* kDefaultLevels = "180 150 120";
    static constexpr long kLongestLimit = 3600;
    // The card of every player's course; the course choice writes the name on it.
    static constexpr const char* kButton = "PlayerCourseButton.png";
    static constexpr const char* kSelectedButton = "PlayerCourseButtonSelected.png";

    // Whether `nameOrPath` names a map file ("….tmx") rather than a shipped course.
    static bool isMapFile(const std::string& nameOrPath);
    // The record of the map at `path`, or nullopt with the reasons in `problems` (a map that cannot be
    // read, a property that gives no record).
    static std::optional<ZCourseRecord> readRecord(const std::string& path,
                                                   std::vector<std::string>& problems);
    // The record that the map properties `properties` of the map at `path` give.
    static std::optional<ZCourseRecord> recordFromProperties(const std::string& path,
                                                             const eng::ValueMap& properties,
                                                             std::vector<std::string>& problems);

private:
    static bool readLevels(const std::string& text, std::vector<ZRaceLevelConfig>& levels);
    static bool readRoute(const std::string& text, std::vector<int>& route);
};
