// Handing a replay to the player as a file: on the desktop it is written into the data folder's
// "replays/" folder (whole or not at all), in the page it is offered as a download (the page's
// Module.onReplayExport). Depends on ZReplayFile and the engine's file paths.
#pragma once

#include <string>

#include "race/ZReplay.h"

class ZReplayExport {
public:
    ZReplayExport() = delete;

    static constexpr const char* kFolder = "replays";

    // The file's name: course, level, time and the first digits of the final state, as
    // "Basic-1-01.25.64-3fa2c1d0.replay"; a course's name keeps only letters, digits, '-' and '_', so
    // the name never leaves the folder.
    static std::string fileName(const ZReplay& replay);
    // Writes or offers the file; `where` is then its path (desktop) or its name (page). False, with the
    // reason in `where`, when it could not be written.
    static bool exportReplay(const ZReplay& replay, std::string& where);
};
