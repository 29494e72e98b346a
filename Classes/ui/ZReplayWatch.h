// Watching a replay: the race it records sailed again in the race scene, with the HUD, at 1×, 2× or
// 4×, pausable, recording nothing. One entry for every place a replay comes from (a best-ten row, a
// file, a record downloaded from the online leaderboard). Depends on the course registry and the race
// scene.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "race/ZReplay.h"

class ZRaceScene;

class ZReplayWatch {
public:
    ZReplayWatch() = delete;

    // Puts the race of `replay` on the stage in place of the running scene, `title` along its bottom
    // (who sailed it, and when); `leave` runs on its back button and at its end (empty: the home
    // scene). False, with one log line and nothing changed, when this program cannot sail it: an
    // unknown course, a course whose map or record changed since, a level the course does not have.
    // A player's course is found by its content among the players' courses.
    static bool watch(const ZReplay& replay, const std::string& title, std::function<void()> leave = {});
    // The same for a replay file's bytes; false, with one log line, when they are no sound replay.
    static bool watchBytes(const std::string& bytes, const std::string& title,
                           std::function<void()> leave = {});
    // The same for a replay file, titled with the file's name; false, with one log line, when it cannot
    // be read.
    static bool watchFile(const std::string& path, std::function<void()> leave = {});
    // The scene that watch() puts on the stage, not yet initialised (the caller hands it to
    // setNewScene or initialises it itself); null, with one log line, when `replay` cannot be sailed.
    static ZRaceScene* makeScene(const ZReplay& replay, const std::string& title,
                                 std::function<void()> leave);
    // The replay in the file at `path`, titled with its name, as makeScene() does.
    static ZRaceScene* makeSceneFromFile(const std::string& path, std::function<void()> leave);
    // Why `replay` cannot be sailed here; empty when it can.
    static std::string whyNotSailable(const ZReplay& replay);
    // What ZCourseRegistry::makeCourse takes to make the course `replay` was sailed on: the shipped
    // course of its name, or a map of the players' course folder with its content (whatever the
    // file's name); nullopt, with the reason in `why`, when there is none or it has not the level.
    static std::optional<std::string> courseToSail(const ZReplay& replay, std::string& why);
};
