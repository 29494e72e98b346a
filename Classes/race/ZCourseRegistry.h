// The game's courses in play order: one record each (name, pictures, map, status, levels, route), read
// from the one table in ZCourseRegistry.cpp. The course sequence, the command line, the asset check,
// the headless race runner, the tests and the benchmarks all take their courses from here, so adding
// a course is one record and a map.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race/ZCourseRecord.h"

class ZAbstractCourse;

class ZCourseRegistry {
public:
    // A map in the players' course folder: its record, or the first problem that stops it from being
    // raced (then no record).
    struct PlayerCourse {
        std::string file;
        std::optional<ZCourseRecord> record;
        std::string problem;
    };

    ZCourseRegistry() = delete;

    // The folder of the players' courses: "courses/" in the data folder.
    static std::string playerCourseFolder();
    // Every "*.tmx" of that folder, by file name, each read and checked now.
    static std::vector<PlayerCourse> playerCourses();
    // The map at `file` read and checked as a player's course.
    static PlayerCourse readPlayerCourse(const std::string& file);
    // The course of a map among the "*.tmx" of `folder` whose content hash is `hash`, or nullopt.
    static std::optional<ZCourseRecord> courseWithContent(const std::string& folder, uint64_t hash);

    // The shipped courses' records, in play order.
    static const std::vector<ZCourseRecord>& records();
    // The record of that name, or null.
    static const ZCourseRecord* record(const std::string& name);
    // The record of a shipped course that the program names; an unknown name (a fault of the program)
    // is logged and gives a record of one level and no route.
    static const ZCourseRecord& shippedRecord(const std::string& name);
    // The names of records(), in play order.
    static const std::vector<std::string>& courseNames();
    // A new course of that name, or of the map file that `name` names ("….tmx", a player's course),
    // owned by the caller; null for a name that is not a course (logged) or a map that gives no record.
    static ZAbstractCourse* makeCourse(const std::string& name);
    // The record of the shipped course of that name, or of the map file `name` names; nullopt for
    // neither (a map that gives no record is logged).
    static std::optional<ZCourseRecord> resolve(const std::string& name);

    // What identifies a course's content: a 64-bit FNV-1a hash of its map file's bytes and of its
    // record, so an edited map or record gives another value. 0 when the map cannot be read.
    static uint64_t contentHash(const ZCourseRecord& record);
    // The same as 16 lower-case hex digits.
    static std::string contentHashText(const ZCourseRecord& record);

private:
    // The "*.tmx" files of `folder`, sorted by name.
    static std::vector<std::string> mapFilesIn(const std::string& folder);
};
