/*
 * Turns a recorded replay into a race scene that sails it again. The entries for a file or for
 * bytes first read them into a ZReplay; from there each path goes through makeScene, which lets
 * courseToSail find the course, builds the race on it and hands that to the scene. Nothing is kept
 * between calls, and a failing step is logged where it is found, so callers only pass on null or
 * false.
 */
#include "ui/ZReplayWatch.h"

#include <filesystem>

#include "engine/Log.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "race/ZReplayCodec.h"
#include "race/ZReplayFile.h"
#include "ui/ZRaceScene.h"

// Writes `why` only when it refuses, which whyNotSailable relies on to return an empty string for
// a sailable replay.
std::optional<std::string> ZReplayWatch::courseToSail(const ZReplay& replay, std::string& why) {
    const ZCourseRecord* shipped = ZCourseRegistry::record(replay.courseName);
    std::optional<ZCourseRecord> record;
    std::string course;
    // The name alone is not enough: a course whose content hash differs from the replay's falls
    // through to the search among the players' courses.
    if (shipped && ZCourseRegistry::contentHash(*shipped) == replay.courseHash) {
        record = *shipped;
        course = shipped->name;
    } else if ((record = ZCourseRegistry::courseWithContent(ZCourseRegistry::playerCourseFolder(),
                                                            replay.courseHash))) {
        // A player's course is known by its content, wherever its file lies in the folder.
        course = record->tileMapFile;
    } else {
        why = shipped ? replay.courseName + " is not the course it was sailed on (its map or record changed)"
                      : "no course named \"" + replay.courseName + "\" with its content among the courses";
        return std::nullopt;
    }
    // Levels count from 0 but are reported from 1: with three levels, 0 to 2 pass and 3 is refused
    // as "no level 4".
    if (replay.level < 0 || replay.level >= static_cast<int>(record->levels.size())) {
        why = replay.courseName + " has no level " + std::to_string(replay.level + 1);
        return std::nullopt;
    }
    return course;
}

std::string ZReplayWatch::whyNotSailable(const ZReplay& replay) {
    std::string why;
    courseToSail(replay, why);
    return why;
}

ZRaceScene* ZReplayWatch::makeScene(const ZReplay& replay, const std::string& title,
                                    std::function<void()> leave) {
    std::string why;
    const std::optional<std::string> name = courseToSail(replay, why);
    if (!name) {
        eng::logError(eng::LogCategory::Game, "Replay: it cannot be watched: %s", why.c_str());
        return nullptr;
    }
    ZAbstractCourse* course = ZCourseRegistry::makeCourse(*name);
    // The level is chosen before the race is built on the course. Until then no race holds the
    // course, so a failure has to delete it here; deleting null does nothing.
    if (!course || !course->getRaceLevel()->setLevelToRace(replay.level)) {
        delete course;
        eng::logError(eng::LogCategory::Game, "Replay: it cannot be watched: %s cannot be made",
                      replay.courseName.c_str());
        return nullptr;
    }
    auto* race = new ZRaceAgainstTime(course, replay.raceSeed);
    race->followReplay(replay);
    auto* scene = new ZRaceScene(race);
    scene->watch(title, std::move(leave));
    return scene;
}

ZRaceScene* ZReplayWatch::makeSceneFromFile(const std::string& path, std::function<void()> leave) {
    std::string error;
    const std::optional<ZReplay> replay = ZReplayFile::read(path, error);
    if (!replay) {
        eng::logError(eng::LogCategory::Game, "Replay %s: it cannot be watched: %s", path.c_str(),
                      error.c_str());
        return nullptr;
    }
    return makeScene(*replay, std::filesystem::path(path).filename().string(), std::move(leave));
}

bool ZReplayWatch::watch(const ZReplay& replay, const std::string& title, std::function<void()> leave) {
    ZRaceScene* scene = makeScene(replay, title, std::move(leave));
    // A null scene stops the expression before setNewScene, so the running scene stays.
    return scene && ZAbstractSceneLayer::setNewScene(scene);
}

bool ZReplayWatch::watchFile(const std::string& path, std::function<void()> leave) {
    ZRaceScene* scene = makeSceneFromFile(path, std::move(leave));
    return scene && ZAbstractSceneLayer::setNewScene(scene);
}

bool ZReplayWatch::watchBytes(const std::string& bytes, const std::string& title,
                              std::function<void()> leave) {
    std::string error;
    const std::optional<ZReplay> replay = ZReplayCodec::decode(bytes, error);
    if (!replay) {
        eng::logError(eng::LogCategory::Game, "Replay: it cannot be watched: %s", error.c_str());
        return false;
    }
    return watch(*replay, title, std::move(leave));
}
