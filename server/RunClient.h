// The game's side of the online leaderboard: sends a run (its replay, the player's name, the device
// token) to a server's POST /v1/runs and turns the answer into one line for the player, reads a board
// and downloads a record's replay. What a server answers is outside input: sizes are bounded, names
// follow the boards' rules and rows that break them are left out. Blocking: call it where a wait does
// not stall a frame (a headless race once it has ended, a worker thread).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace online {

struct RunAnswer {
    enum class Kind { Verified, Queued, Refused, Busy, Unreachable };
    Kind kind = Kind::Unreachable;
    std::string line;  // what to tell the player
    // Of a verified run: its rank on the board, the listed time (race steps) and whether it was faster
    // than the device's record before.
    int rank = 0;
    int64_t timeSteps = 0;
    bool improved = false;
    std::string reason;  // of a refused run: the server's, or the HTTP status
};

struct BoardRow {
    int64_t id = 0;
    int rank = 0;
    std::string name;
    int64_t timeSteps = 0;  // race steps of 0.04 s
};

struct BoardAnswer {
    bool ok = false;
    std::string reason;  // why not, when not ok
    std::vector<BoardRow> runs;
    std::optional<BoardRow> yours;  // the device's own record, when it has one
};

struct ReplayDownload {
    bool ok = false;
    std::string reason;  // why not, when not ok
    std::string replay;  // the replay file's bytes
};

class RunClient {
public:
    // Twice the server's own limit on a submitted replay.
    static constexpr size_t kMaxReplayBytes = 128 * 1024;
    // A board of a hundred rows is some ten kilobytes.
    static constexpr size_t kMaxBoardBytes = 256 * 1024;
    // The answer to a submission is a line of JSON.
    static constexpr size_t kMaxAnswerBytes = 16 * 1024;

    // `serverUrl` is "http://host[:port]" (or https); `replay` the replay file's bytes; `courseMap` the map
    // file of the player's course the race was sailed on, empty for a shipped course.
    static RunAnswer submit(const std::string& serverUrl, const std::string& replay, const std::string& name,
                            const std::string& deviceToken, const std::string& courseMap = "");

    // The first `limit` records of `course` and `level`, with the device's own rank.
    static BoardAnswer board(const std::string& serverUrl, const std::string& course, int level,
                             const std::string& deviceToken, int limit = 10);
    // The replay of record `id`, at most `maxBytes` long.
    static ReplayDownload replay(const std::string& serverUrl, int64_t id, size_t maxBytes = kMaxReplayBytes);
    // A new device token: 43 characters from 32 random bytes of the system's generator.
    static std::string newDeviceToken();
};

}  // namespace online
