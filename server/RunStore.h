// The server's records in one SQLite file: one verified run per player (device token) and board (course
// and level), the best of theirs, with its replay. Every change is one transaction synced to disk before
// it returns, so a record acknowledged to a player survives a kill or a power loss. Only bound values
// reach SQL. Safe to call from several threads (one connection behind a mutex).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace online {

struct VerifiedRun {
    std::string course;
    int level = 0;
    std::string name;
    std::string tokenDigest;  // never the token itself
    int64_t timeSteps = 0;
    std::string replay;
};

struct BoardRow {
    int64_t id = 0;
    int rank = 0;
    std::string name;
    int64_t timeSteps = 0;
};

struct RecordOutcome {
    int64_t id = 0;         // the player's listed record
    bool improved = false;  // false: their listed run was as fast or faster, and stays
    int rank = 0;
    int64_t timeSteps = 0;  // of the listed record
};

class RunStore {
public:
    // Opens or creates the file; null with `error` set when it cannot be used.
    static std::unique_ptr<RunStore> open(const std::string& path, std::string* error);
    ~RunStore();
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    // Lists the run, replacing the player's own record on that board when this one is faster.
    std::optional<RecordOutcome> record(const VerifiedRun& run, int64_t submittedUnixSeconds);
    // The first `limit` records of a board, fastest first (earlier records first among equal times).
    std::vector<BoardRow> board(const std::string& course, int level, int limit);
    std::optional<std::string> replay(int64_t id);
    // The player's own record on a board, with its rank.
    std::optional<BoardRow> ownRecord(const std::string& course, int level, const std::string& tokenDigest);

private:
    explicit RunStore(sqlite3* db) : m_db(db) {}
    bool prepareSchema(std::string* error);
    int rankOf(const std::string& course, int level, int64_t timeSteps, int64_t id);

    sqlite3* m_db;
    std::mutex m_mutex;
};

}  // namespace online
