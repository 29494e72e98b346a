// What tells one course from another besides its map: its name (also the key of its stored progress and
// best list), its button pictures, its map, its status, its levels and the order in which its buoys are
// rounded. The shipped courses' records are the course registry's table; a player's course carries its
// record in its map.
#pragma once

#include <string>
#include <vector>

#include "race/ZCourseStatus.h"
#include "race/ZRaceLevelConfig.h"

struct ZCourseRecord {
    std::string name;
    std::string buttonImage;
    std::string selectedButtonImage;
    std::string tileMapFile;
    ZCourseStatus status = COURSE_AVAILABLE;
    std::vector<ZRaceLevelConfig> levels;
    // Indices of the buoys (their names) in rounding order; a buoy may come back. Empty: every buoy
    // once, in the order of their names.
    std::vector<int> route;
    // The key of its stored progress, best list and ghosts; the name when empty (a player's course
    // gives one made of its content, whatever its name).
    std::string storageName;

    // How many buoys the route names (its largest index + 1); 0 for an empty route.
    int buoysInRoute() const;
    const std::string& storeKey() const { return storageName.empty() ? name : storageName; }
};
