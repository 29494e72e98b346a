// The server's records: one verified run per player (device token) and board (course and level), the
// best of theirs, with its replay; and the map files of players' own courses, by content hash. In one SQLite
// file by default, or in a PostgreSQL database that several server processes share; the schema and every
// query are written once, here, for both. Every change is one transaction committed (synced to disk) before
// it returns, so a record acknowledged to a player survives a kill or a power loss. Only bound values reach
// SQL. Safe to call from several threads (one connection behind a mutex).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace online {

struct VerifiedRun {
    std::string course;  // the board's: a shipped course's name, or a player's course's content hash
    int level = 0;
    std::string name;
    std::string tokenDigest;  // never the token itself
    int64_t timeSteps = 0;
    std::string replay;
    // A player's course: its map file, kept under its hash (`course`) with the run, and its name.
    std::string courseMap;
    std::string courseName;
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
    // `location` is a postgresql:// URL, or else the path of the SQLite file, opened or created. Null
    // with `error` set (never a password) when it cannot be used.
    static std::unique_ptr<RunStore> open(const std::string& location, std::string* error);
    static std::unique_ptr<RunStore> open(std::unique_ptr<SqlDatabase> database, std::string* error);

    // Lists the run, replacing the player's own record on that board when this one is faster.
    std::optional<RecordOutcome> record(const VerifiedRun& run, int64_t submittedUnixSeconds);
    // The first `limit` records of a board, fastest first (earlier records first among equal times).
    std::vector<BoardRow> board(const std::string& course, int level, int limit);
    std::optional<std::string> replay(int64_t id);
    // The map file of a player's course a listed run was sailed on.
    std::optional<std::string> courseMap(const std::string& hash);
    // The player's own record on a board, with its rank.
    std::optional<BoardRow> ownRecord(const std::string& course, int level, const std::string& tokenDigest);

private:
    explicit RunStore(std::unique_ptr<SqlDatabase> database) : m_db(std::move(database)) {}
    bool prepareSchema();
    std::optional<RecordOutcome> recordInTransaction(const VerifiedRun& run, int64_t submittedUnixSeconds);
    int rankOf(const std::string& course, int level, int64_t timeSteps, int64_t id);

    std::unique_ptr<SqlDatabase> m_db;
    std::mutex m_mutex;
};

}  // namespace online
