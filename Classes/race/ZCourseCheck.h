// Reads a course map as the game does and says what is wrong with it, one problem a line, naming the
// object (its id and name) and what to change: the buoys of "Buoy path" (type, names 0 to n − 1,
// passing side, rounding, rotation, place), the start and arrival lines of "Lines" (present, entering
// side, rotation, place, a start the boat can reach), and the record in the map's properties. A problem
// that stops the course from being raced as drawn blocks it; the others are worth knowing.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Value.h"

namespace eng {
class TileMap;
}

class ZCourseCheck {
public:
    struct Problem {
        bool blocking;
        std::string text;
        // A tileset's picture that cannot be read: the course can be raced (and verified), its tiles
        // are not drawn.
        bool missingPicture = false;
    };

    // Buoys and lines keep at least this far from the map's edges (points; 3 m): the boat must get
    // round a buoy and across a line.
    static constexpr float kEdgeClearance = 192.f;
    // The boat's hull reaches this far from its centre (points).
    static constexpr float kHullReach = 90.f;

    ZCourseCheck() = delete;

    // Every problem of the map at `path` (a player's course: its record in the map's properties).
    static std::vector<Problem> check(const std::string& path);
    // The problems of the buoys and lines of a map already read.
    static std::vector<Problem> checkLayout(const eng::TileMap& map);
    // Whether any of them stops the course from being raced.
    static bool blocks(const std::vector<Problem>& problems);

private:
    static void checkBuoys(const eng::TileMap& map, std::vector<Problem>& problems);
    static void checkBuoy(const eng::TileMap& map, const eng::ValueMap& object,
                          std::vector<Problem>& problems);
    static void checkBuoyNames(const std::vector<eng::ValueMap>& buoys, std::vector<Problem>& problems);
    static void checkLines(const eng::TileMap& map, std::vector<Problem>& problems);
    static void checkLine(const eng::TileMap& map, const eng::ValueMap& object, bool start,
                          std::vector<Problem>& problems);
    static void checkPlace(const eng::TileMap& map, const eng::ValueMap& object, const std::string& what,
                           eng::Rect rect, std::vector<Problem>& problems);
};
