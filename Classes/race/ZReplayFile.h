// Replay files on disk: written whole or not at all (a new file beside the old one, synced, then put in
// its place), read with one line of reason when they cannot be.
#pragma once

#include <optional>
#include <string>

#include "race/ZReplay.h"

class ZReplayFile {
public:
    ZReplayFile() = delete;

    // Larger than any replay a race can record (the steps' limit of ZReplayCodec).
    static constexpr size_t kMaxFileSize = 16u << 20;

    // False, with the reason in `error`, when the file could not be written; an older file of that
    // name is then left as it was.
    static bool write(const std::string& path, const ZReplay& replay, std::string& error);
    static std::optional<ZReplay> read(const std::string& path, std::string& error);
};
