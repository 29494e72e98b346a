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

std::string ZReplayWatch::whyNotSailable(const ZReplay& replay) {
    const std::optional<ZCourseRecord> record = ZCourseRegistry::resolve(replay.courseName);
    if (!record) {
        return "no course named \"" + replay.courseName + "\"";
    }
    if (ZCourseRegistry::contentHash(*record) != replay.courseHash) {
        return replay.courseName + " is not the course it was sailed on (its map or record changed)";
    }
    if (replay.level < 0 || replay.level >= static_cast<int>(record->levels.size())) {
        return replay.courseName + " has no level " + std::to_string(replay.level + 1);
    }
    return {};
}

ZRaceScene* ZReplayWatch::makeScene(const ZReplay& replay, const std::string& title,
                                    std::function<void()> leave) {
    const std::string why = whyNotSailable(replay);
    if (!why.empty()) {
        eng::logError(eng::LogCategory::Game, "Replay: it cannot be watched: %s", why.c_str());
        return nullptr;
    }
    ZAbstractCourse* course = ZCourseRegistry::makeCourse(replay.courseName);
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
