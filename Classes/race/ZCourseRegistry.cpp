/*
 * Finds courses of two kinds: a shipped one by its name in a fixed table, a player's by the path
 * of its map file. The table is built on first use and not changed afterwards, and the lists of
 * records and names are drawn from it once. Player courses are not kept here; their folder is
 * listed and its maps gone through at each call. The content hash gives a player's course its
 * storage key and lets a course be found again by what it contains.
 */
#include "race/ZCourseRegistry.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "race/ZBasicCourse.h"
#include "race/ZCourseCheck.h"
#include "race/ZCourseFile.h"
#include "race/ZOlympicCourse.h"
#include "race/ZQuadCourse.h"
#include "race/ZRecordCourse.h"
#include "race/ZTriangleCourse.h"

namespace {

using MakeCourse = ZAbstractCourse* (*)();

// Gives each course class a function of the same type, so that the table can hold a plain function
// pointer. Every call allocates a new course.
template <class Course>
ZAbstractCourse* make() {
    return new Course();
}

struct ShippedCourse {
    ZCourseRecord record;
    // Makes the course of the class that races it.
    MakeCourse make;
};

// The table of the shipped courses, in play order. Level: the maximum race time (s), then the seconds
// over which the events come and how many come. Keep the names, maps, limits and routes as
// tools/maps/courses.py has them (a test compares them).
const std::vector<ShippedCourse>& shippedCourses() {
    // In Basic's first level, {160, 40.0f, 30}, the limit is 160 seconds and 30 events come over
    // 40 seconds. In Olympic's route, {0, 1, 0, 2, 1}, buoys 0 and 1 are rounded twice and buoy 2
    // once.
    static const std::vector<ShippedCourse> table{
        {{"Basic",
          "BasicCourseButton.png",
          "BasicCourseButtonSelected.png",
          "TileMaps/sailingField_basic.tmx",
          COURSE_AVAILABLE,
          {{160, 40.0f, 30}, {140, 40.0f, 35}, {120, 40.0f, 40}},
          {0, 1, 0, 1},
          ""},
         make<ZBasicCourse>},
        {{"Triangle",
          "TriangeCourseButton.png",
          "TriangeCourseButtonSelected.png",
          "TileMaps/sailingField_triangle.tmx",
          COURSE_AVAILABLE,
          {{140, 40.0f, 35}, {120, 40.0f, 40}, {110, 40.0f, 45}},
          {0, 1, 2},
          ""},
         make<ZTriangleCourse>},
        {{"Quad",
          "QuadrilateralCourseButton.png",
          "QuadrilateralCourseButtonSelected.png",
          "TileMaps/sailingField_quadrilateral.tmx",
          COURSE_AVAILABLE,
          {{120, 40.0f, 40}, {110, 35.0f, 40}},
          {0, 1, 2, 3},
          ""},
         make<ZQuadCourse>},
        {{"Olympic",
          "OlympicCourseButton.png",
          "OlympicCourseButtonSelected.png",
          "TileMaps/sailingField_olympic.tmx",
          COURSE_AVAILABLE,
          {{160, 40.0f, 40}, {150, 35.0f, 40}},
          {0, 1, 0, 2, 1},
          ""},
         make<ZOlympicCourse>},
    };
    return table;
}

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

// This is 64-bit FNV-1a: the byte is xored in first, then the hash is multiplied, wrapping modulo
// 2^64. The running hash is passed in so that fields can be chained. Bytes are read as unsigned
// because a negative char would be sign-extended and flip the upper bits too.
void hashBytes(uint64_t& hash, const std::string& bytes) {
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * kFnvPrime;
    }
}

// Each field ends with a byte no text holds, so ("ab", "c") and ("a", "bc") differ.
void hashField(uint64_t& hash, const std::string& field) {
    hashBytes(hash, field);
    hashBytes(hash, std::string(1, '\0'));
}

}  // namespace

const std::vector<ZCourseRecord>& ZCourseRegistry::records() {
    // Filled once and left unchanged, so the pointers from record and the references from
    // shippedRecord stay valid for the rest of the run.
    static const std::vector<ZCourseRecord> records = [] {
        std::vector<ZCourseRecord> list;
        for (const ShippedCourse& course : shippedCourses()) {
            list.push_back(course.record);
        }
        return list;
    }();
    return records;
}

const ZCourseRecord* ZCourseRegistry::record(const std::string& name) {
    for (const ZCourseRecord& record : records()) {
        if (record.name == name) {
            return &record;
        }
    }
    return nullptr;
}

const ZCourseRecord& ZCourseRegistry::shippedRecord(const std::string& name) {
    if (const ZCourseRecord* found = record(name)) {
        return *found;
    }
    // Where record gives nullptr, callers here still get a reference they can read: the name is
    // logged, and a fixed record marked COURSE_COMING_SOON with a single 120-second level is
    // returned.
    eng::logError(eng::LogCategory::Game, "no shipped course named \"%s\"", name.c_str());
    static const ZCourseRecord unknown{"Unknown", "", "", "", COURSE_COMING_SOON, {{120, 40.0f, 40}}, {}, ""};
    return unknown;
}

const std::vector<std::string>& ZCourseRegistry::courseNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const ZCourseRecord& record : records()) {
            list.push_back(record.name);
        }
        return list;
    }();
    return names;
}

ZAbstractCourse* ZCourseRegistry::makeCourse(const std::string& name) {
    for (const ShippedCourse& course : shippedCourses()) {
        if (course.record.name == name) {
            return course.make();
        }
    }
    // The file name test keeps a misspelt shipped name from being opened as a map. The result is
    // nullptr for such a name and also for a map whose properties give no record.
    const std::optional<ZCourseRecord> player = ZCourseFile::isMapFile(name) ? resolve(name) : std::nullopt;
    return player ? new ZRecordCourse(*player) : nullptr;
}

// Returns a copy for a shipped course too, so the caller may change it without touching the table.
// A player's course is judged here by its properties alone; its buoys and lines are looked at in
// readPlayerCourse.
std::optional<ZCourseRecord> ZCourseRegistry::resolve(const std::string& name) {
    if (const ZCourseRecord* shipped = record(name)) {
        return *shipped;
    }
    if (!ZCourseFile::isMapFile(name)) {
        return std::nullopt;
    }
    std::vector<std::string> problems;
    std::optional<ZCourseRecord> player = ZCourseFile::readRecord(name, problems);
    for (const std::string& problem : problems) {
        eng::logError(eng::LogCategory::Content, "Course %s: %s", name.c_str(), problem.c_str());
    }
    return player;
}

std::string ZCourseRegistry::playerCourseFolder() {
    // No separator is added between the two, so the user data directory has to end with one.
    return eng::FileUtils::userDataDirectory() + "courses/";
}

std::vector<std::string> ZCourseRegistry::mapFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // With an error code passed, a folder that does not exist gives an empty list and no
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && ZCourseFile::isMapFile(entry.path().string())) {
            files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified. Sorting by path keeps the list steady and settles which file
    // courseWithContent returns when two hold the same course.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<ZCourseRecord> ZCourseRegistry::courseWithContent(const std::string& folder, uint64_t hash) {
    for (const std::string& file : mapFilesIn(folder)) {
        // Each file needs a list of its own: recordFromProperties gives no record while the list
        // holds anything, so one bad map would spoil all those after it.
        std::vector<std::string> problems;
        std::optional<ZCourseRecord> record = ZCourseFile::readRecord(file, problems);
        if (record && contentHash(*record) == hash) {
            return record;
        }
    }
    return std::nullopt;
}

std::vector<ZCourseRegistry::PlayerCourse> ZCourseRegistry::playerCourses() {
    std::vector<PlayerCourse> courses;
    for (const std::string& file : mapFilesIn(playerCourseFolder())) {
        courses.push_back(readPlayerCourse(file));
    }
    return courses;
}

ZCourseRegistry::PlayerCourse ZCourseRegistry::readPlayerCourse(const std::string& file) {
    PlayerCourse course{file, std::nullopt, ""};
    for (const ZCourseCheck::Problem& problem : ZCourseCheck::check(file)) {
        // Only the first blocking problem is kept, and it stops the record from being read below.
        // Problems that do not block are left out of the result.
        if (problem.blocking && course.problem.empty()) {
            course.problem = problem.text;
        }
    }
    std::vector<std::string> problems;
    if (course.problem.empty()) {
        course.record = ZCourseFile::readRecord(file, problems);
    }
    // Sees to it that a course without a record carries a reason, the reader's first one if it
    // gave any.
    if (!course.record && course.problem.empty()) {
        course.problem = problems.empty() ? "the map gives no course" : problems.front();
    }
    return course;
}

uint64_t ZCourseRegistry::contentHash(const ZCourseRecord& record) {
    const std::optional<std::string> map = eng::FileUtils::readFile(record.tileMapFile);
    if (!map) {
        // Zero marks a map that could not be read; contentHashText writes it as sixteen zeros.
        return 0;
    }
    // The order and text form of these fields are part of the stored key, so changing either cuts
    // players' courses off from their saved results. The path is not hashed, so moving a map to
    // another folder keeps its key. The name is hashed, and a map without a "name" property takes
    // it from its file, so renaming such a file changes the key.
    uint64_t hash = kFnvOffset;
    hashField(hash, *map);
    hashField(hash, record.name);
    hashField(hash, std::to_string(int(record.status)));
    for (const ZRaceLevelConfig& level : record.levels) {
        char text[64];
        // Nine significant digits are enough to tell any two float values apart, so periods that
        // differ at all give different text.
        std::snprintf(text, sizeof text, "%ld %.9g %d", level.maxTime(), double(level.eventPeriod()),
                      level.eventCount());
        hashField(hash, text);
    }
    // Marks where the levels end and the route begins; it is hashed for an empty route as well.
    hashField(hash, "route");
    for (const int buoy : record.route) {
        hashField(hash, std::to_string(buoy));
    }
    return hash;
}

std::string ZCourseRegistry::contentHashText(const ZCourseRecord& record) {
    char text[17];
    // Sixteen hex digits and the terminator fill the 17 bytes exactly, and the zero padding gives
    // all keys the same length.
    std::snprintf(text, sizeof text, "%016" PRIx64, contentHash(record));
    return text;
}
