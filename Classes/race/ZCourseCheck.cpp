/*
 * Checks a course map before it is sailed and gathers what is wrong as messages for the person
 * drawing it. check() loads the map, reads its record, runs checkLayout() over the buoys and the
 * lines, and last compares the route with the number of buoys. The checks append to one list and
 * mostly carry on after a problem, so a single run can report several. Some problems are marked as
 * blocking, and blocks() tells whether a list holds one of those.
 */
#include "race/ZCourseCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/Ref.h"
#include "engine/TileMap.h"
#include "engine/TileObjectGroup.h"
#include "race/ZCourseFile.h"
#include "simulation/ZSailingFieldLayer.h"

namespace {

using Problem = ZCourseCheck::Problem;

// A missing property and an empty one both give empty text, so the checks below treat them alike.
std::string textOf(const eng::ValueMap& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? std::string() : found->second.asString();
}

// strtof gives 0 for empty or non-numeric text, so an object without a "rotation" counts as
// unrotated.
float numberOf(const eng::ValueMap& object, const char* key) {
    return std::strtof(textOf(object, key).c_str(), nullptr);
}

// "object 5 "2"", as Tiled shows it: its id and its name.
std::string describe(const eng::ValueMap& object) {
    return "object " + textOf(object, "id") + " \"" + textOf(object, "name") + "\"";
}

// The object's rectangle in map points, y up from the map's lower edge.
eng::Rect rectOf(const eng::ValueMap& object) {
    return eng::Rect(numberOf(object, "x"), numberOf(object, "y"), numberOf(object, "width"),
                     numberOf(object, "height"));
}

std::string points(float value) {
    return eng::Value(double(value)).asString();
}

// A decimal buoy number, or -1.
int buoyNumber(const std::string& name) {
    // The name must be written just as std::to_string writes the number, because the course looks
    // its buoys up by that text: "1" is accepted, "01" and "+1" are not. The limit of four digits
    // keeps the result at 9999 or less, well within an int.
    if (name.empty() || name.size() > 4 || name.find_first_not_of("0123456789") != std::string::npos ||
        (name.size() > 1 && name[0] == '0')) {
        return -1;
    }
    return std::atoi(name.c_str());
}

// Null means that the map has no such group, which is reported differently from a group without
// usable objects. The pointer leads into the map and must not outlive it.
const std::vector<eng::ValueMap>* objectsOf(const eng::TileMap& map, const char* group) {
    const eng::TileObjectGroup* found = map.objectGroupNamed(group);
    return found ? &found->getObjects() : nullptr;
}

}  // namespace

bool ZCourseCheck::blocks(const std::vector<Problem>& problems) {
    // An empty list gives false, as does one holding only remarks.
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return p.blocking; });
}

std::vector<Problem> ZCourseCheck::check(const std::string& path) {
    std::vector<Problem> problems;
    // Held until the end of the function, since the object lists used below belong to the map.
    const eng::RefPtr<eng::TileMap> map(eng::TileMap::create(path));
    if (!map) {
        problems.push_back({true, "the map cannot be read (the line above says why)"});
        // Without a map there is nothing further to examine, so this is the only problem returned.
        return problems;
    }
    for (const eng::Tileset& tileset : map->getTilesets()) {
        if (!tileset.texture) {
            // Not blocking: the loss is in the drawing of the tiles, and the remaining checks do
            // not need the picture.
            problems.push_back({false,
                                "tileset \"" + tileset.name + "\": its picture " +
                                    std::filesystem::path(tileset.imagePath).filename().string() +
                                    " cannot be read, so its tiles are not drawn: keep it beside the map, "
                                    "as Tiled names it",
                                true});
        }
    }
    std::vector<std::string> recordProblems;
    const std::optional<ZCourseRecord> record =
        ZCourseFile::recordFromProperties(path, map->getProperties(), recordProblems);
    for (const std::string& text : recordProblems) {
        // What the record reader reports is blocking, whether or not it also returned a record.
        problems.push_back({true, text});
    }
    const std::vector<Problem> layout = checkLayout(*map);
    problems.insert(problems.end(), layout.begin(), layout.end());
    const std::vector<eng::ValueMap>* buoys = objectsOf(*map, "Buoy path");
    // Counts the exact type "buoy", the same test the course makes when it builds its path. A
    // missing group counts as 0.
    const long buoyCount =
        buoys ? std::count_if(buoys->begin(), buoys->end(),
                              [](const eng::ValueMap& o) { return textOf(o, "type") == "buoy"; })
              : 0;
    // The route needs the buoys from 0 up to its highest number. If it names 0, 1 and 2,
    // buoysInRoute() is 3; with two buoys drawn, 3 > 2 and the message names buoy 2. Without a
    // record there is no route to compare.
    if (record && record->buoysInRoute() > buoyCount) {
        problems.push_back({true, "map property \"route\" names buoy " +
                                      std::to_string(record->buoysInRoute() - 1) + ", and the map has " +
                                      std::to_string(buoyCount) + " buoys: name only buoys that are drawn"});
    }
    return problems;
}

std::vector<Problem> ZCourseCheck::checkLayout(const eng::TileMap& map) {
    std::vector<Problem> problems;
    checkBuoys(map, problems);
    checkLines(map, problems);
    return problems;
}

void ZCourseCheck::checkBuoys(const eng::TileMap& map, std::vector<Problem>& problems) {
    const std::vector<eng::ValueMap>* objects = objectsOf(map, "Buoy path");
    if (!objects) {
        problems.push_back(
            {true, "no object layer \"Buoy path\": draw the buoys in an object layer of that name"});
        return;
    }
    // Collected so that the names can be checked together once the objects have been seen one by
    // one.
    std::vector<eng::ValueMap> buoys;
    for (const eng::ValueMap& object : *objects) {
        const std::string type = textOf(object, "type");
        if (type == "buoy") {
            buoys.push_back(object);
            checkBuoy(map, object, problems);
        } else if (type.empty() ||
                   (type.size() == 4 && std::equal(type.begin(), type.end(), "buoy",
                                                   [](char a, char b) { return std::tolower(a) == b; }))) {
            // "Buoy", "BUOY" or no type at all is taken for a slip and blocks, because the course
            // skips such an object when it builds its path. Another type, such as "tree", is taken
            // as meant and only remarked on. The length test comes first because std::equal is
            // given no end for "buoy".
            problems.push_back({true, describe(object) + ": its type (class) is \"" + type +
                                          "\", so the game does not see it as a buoy: make it \"buoy\""});
        } else {
            problems.push_back(
                {false, describe(object) + ": its type is \"" + type + "\": not a buoy, ignored"});
        }
    }
    checkBuoyNames(buoys, problems);
}

void ZCourseCheck::checkBuoy(const eng::TileMap& map, const eng::ValueMap& object,
                             std::vector<Problem>& problems) {
    // Stricter than the buoy itself, which logs a warning and keeps its default side, to the
    // right. A missing property arrives here as empty text and blocks too.
    const std::string side = textOf(object, "passingSide");
    if (side != "right" && side != "left" && side != "top" && side != "bottom") {
        problems.push_back({true, describe(object) + ": passingSide is \"" + side +
                                      "\": give right, left, top or bottom (in lower case)"});
    }
    // Empty is accepted because the buoy is then kept to port.
    const std::string rounding = textOf(object, "rounding");
    if (!rounding.empty() && rounding != "port" && rounding != "starboard") {
        problems.push_back({true, describe(object) + ": rounding is \"" + rounding +
                                      "\": give port (the buoy kept to the left, the default) or starboard"});
    }
    if (numberOf(object, "rotation") != 0.f) {
        problems.push_back({true, describe(object) + ": it is rotated, which moves its centre where the game "
                                                     "does not: set its rotation to 0"});
    }
    const eng::Rect rect = rectOf(object);
    // A rectangle without size makes checkPlace() measure from the centre alone, where the buoy's
    // body is put. An object at x = 100 with width 40 is measured from 120, not from its left
    // edge.
    const eng::Vec2 centre(rect.midX(), rect.midY());
    checkPlace(map, object, "its centre", eng::Rect(centre.x, centre.y, 0.f, 0.f), problems);
}

void ZCourseCheck::checkBuoyNames(const std::vector<eng::ValueMap>& buoys, std::vector<Problem>& problems) {
    if (buoys.empty()) {
        problems.push_back(
            {true, "\"Buoy path\" holds no buoy: draw rectangles of type \"buoy\" named 0, 1, 2, …"});
        return;
    }
    // The first buoy of each number. The pointers lead into `buoys`, which does not change here;
    // emplace keeps the earlier entry when a number comes again, so the message can name both
    // objects.
    std::map<int, const eng::ValueMap*> byNumber;
    for (const eng::ValueMap& buoy : buoys) {
        const int number = buoyNumber(textOf(buoy, "name"));
        if (number < 0) {
            problems.push_back({true, describe(buoy) + ": a buoy's name is its number: 0, 1, 2, …"});
        } else if (!byNumber.emplace(number, &buoy).second) {
            problems.push_back({true, describe(buoy) + ": " + describe(*byNumber[number]) +
                                          " has the same name: give each buoy its own number"});
        }
    }
    // As many names as buoys, without repeats or gaps, must be exactly 0 to size - 1. For 0, 1 and
    // 3 the loop reports 2 and stops, since one gap can shift the later numbers. The names 0, 0
    // and 1 give two problems: the repeat above and the missing 2 here.
    for (size_t i = 0; i < buoys.size(); ++i) {
        if (!byNumber.count(int(i))) {
            problems.push_back({true, "no buoy is named \"" + std::to_string(i) +
                                          "\": name the buoys 0, 1, 2, … without a gap"});
            break;
        }
    }
}

void ZCourseCheck::checkLines(const eng::TileMap& map, std::vector<Problem>& problems) {
    const std::vector<eng::ValueMap>* objects = objectsOf(map, "Lines");
    if (!objects) {
        problems.push_back({true,
                            "no object layer \"Lines\": draw the start and arrival lines in an object "
                            "layer of that name"});
        return;
    }
    // The two lines are looked for separately, so a missing start line does not keep the arrival
    // line from being checked, and one rectangle carrying both properties serves as both.
    for (const bool start : {true, false}) {
        const char* key = start ? "startLine" : "arrivalLine";
        std::vector<const eng::ValueMap*> lines;
        for (const eng::ValueMap& object : *objects) {
            // Compared as text: a value such as "true" or "2" does not mark a line.
            if (textOf(object, key) == "1") {
                lines.push_back(&object);
            }
        }
        if (lines.empty()) {
            problems.push_back({true, std::string("no ") + (start ? "start" : "arrival") +
                                          " line: give a rectangle of \"Lines\" the int property " + key +
                                          " = 1"});
            continue;
        }
        // The first marked object in file order is the line. The later ones are only remarked on,
        // and their own sides and places are not checked.
        for (size_t i = 1; i < lines.size(); ++i) {
            problems.push_back({false, describe(*lines[i]) + ": " + describe(*lines[0]) + " is the " +
                                           (start ? "start" : "arrival") +
                                           " line already; this one is ignored"});
        }
        checkLine(map, *lines[0], start, problems);
    }
}

void ZCourseCheck::checkLine(const eng::TileMap& map, const eng::ValueMap& object, bool start,
                             std::vector<Problem>& problems) {
    const std::string side = textOf(object, "enteringSide");
    if (side != "bottom" && side != "left") {
        problems.push_back({true, describe(object) + ": enteringSide is \"" + side +
                                      "\": give bottom (crossed upwards) or left (crossed rightwards)"});
    }
    if (numberOf(object, "rotation") != 0.f) {
        problems.push_back({true, describe(object) +
                                      ": it is rotated, and the game lays lines out unrotated: "
                                      "set its rotation to 0"});
    }
    const eng::Rect rect = rectOf(object);
    // A flat rectangle is reported, and its place is still checked below, so one object may bring
    // several problems.
    if (rect.size.width <= 0.f || rect.size.height <= 0.f) {
        problems.push_back(
            {true, describe(object) + ": a line is a rectangle: give it a width and a height"});
    }
    checkPlace(map, object, "it", rect, problems);
    if (!start) {
        return;
    }
    // The boat starts below the middle of the start line, head to wind; its hull must be on the water.
    const eng::Vec2 boat(rect.midX(), rect.minY() - ZSailingFieldLayer::kBoatStartBelowStartLine);
    const eng::Size field = map.getContentSize();
    // The hull needs its reach on the left, on the right and below. The upper edge is left out
    // because the boat starts below the line, whose own place has been checked above.
    if (boat.y < kHullReach || boat.x < kHullReach || boat.x > field.width - kHullReach) {
        problems.push_back({true, describe(object) + ": the boat starts " +
                                      points(ZSailingFieldLayer::kBoatStartBelowStartLine) +
                                      " points below the middle of the start line, at (" + points(boat.x) +
                                      ", " + points(boat.y) +
                                      ") from the map's lower-left corner, and its hull would leave the map: "
                                      "keep the line's lower "
                                      "edge at least " +
                                      points(ZSailingFieldLayer::kBoatStartBelowStartLine + kHullReach) +
                                      " points above the map's lower edge and its middle " +
                                      points(kHullReach) + " points from the sides"});
    }
}

void ZCourseCheck::checkPlace(const eng::TileMap& map, const eng::ValueMap& object, const std::string& what,
                              eng::Rect rect, std::vector<Problem>& problems) {
    const eng::Size field = map.getContentSize();
    // The smallest of the four distances to the map's edges, negative when the rectangle sticks
    // out. On a map 1000 points wide, a rectangle from x = 950 with width 100 ends at 1050, so the
    // right side gives -50 and it lies outside.
    const float nearest =
        std::min({rect.minX(), rect.minY(), field.width - rect.maxX(), field.height - rect.maxY()});
    if (nearest < 0.f) {
        problems.push_back(
            {true, describe(object) + ": " + what + " lies outside the map: move it onto the water"});
    } else if (nearest < kEdgeClearance) {
        problems.push_back({true, describe(object) + ": " + what + " lies " + points(nearest) +
                                      " points from the map's edge: keep at least " + points(kEdgeClearance) +
                                      " points (3 m) of water round it"});
    }
}
