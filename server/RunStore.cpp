#include "server/RunStore.h"

#include <sqlite3.h>

namespace online {
namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_statement != nullptr; }
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int index, const std::string& bytes) {
        sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, int64_t value) {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    int step() { return sqlite3_step(m_statement); }
    int64_t integer(int column) { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                     : "";
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

std::unique_ptr<RunStore> RunStore::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<RunStore> store(new RunStore(db));
    if (!store->prepareSchema(error)) return nullptr;
    return store;
}

RunStore::~RunStore() {
    sqlite3_close(m_db);
}

bool RunStore::prepareSchema(std::string* error) {
    sqlite3_busy_timeout(m_db, 5000);
    const bool ready =
        execute(m_db, "PRAGMA journal_mode=WAL") && execute(m_db, "PRAGMA synchronous=FULL") &&
        execute(m_db,
                "CREATE TABLE IF NOT EXISTS runs("
                " id INTEGER PRIMARY KEY, course TEXT NOT NULL, level INTEGER NOT NULL,"
                " name TEXT NOT NULL, token_digest TEXT NOT NULL, time_steps INTEGER NOT NULL,"
                " replay BLOB NOT NULL, submitted INTEGER NOT NULL)") &&
        execute(m_db,
                "CREATE UNIQUE INDEX IF NOT EXISTS runs_player"
                " ON runs(course, level, token_digest)") &&
        execute(m_db, "CREATE INDEX IF NOT EXISTS runs_board ON runs(course, level, time_steps, id)");
    if (!ready) *error = std::string("cannot prepare the store: ") + sqlite3_errmsg(m_db);
    return ready;
}

std::optional<RecordOutcome> RunStore::record(const VerifiedRun& run, int64_t submittedUnixSeconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!execute(m_db, "BEGIN IMMEDIATE")) return std::nullopt;
    Statement upsert(
        m_db,
        "INSERT INTO runs(course, level, name, token_digest, time_steps, replay, submitted)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"
        " ON CONFLICT(course, level, token_digest) DO UPDATE SET name = excluded.name,"
        " time_steps = excluded.time_steps, replay = excluded.replay, submitted = excluded.submitted"
        " WHERE excluded.time_steps < runs.time_steps");
    upsert.bind(1, run.course).bind(2, int64_t{run.level}).bind(3, run.name).bind(4, run.tokenDigest);
    upsert.bind(5, run.timeSteps).bindBlob(6, run.replay).bind(7, submittedUnixSeconds);
    const bool written = upsert.ok() && upsert.step() == SQLITE_DONE;
    const bool improved = written && sqlite3_changes(m_db) > 0;
    Statement listed(
        m_db, "SELECT id, time_steps FROM runs WHERE course = ?1 AND level = ?2 AND token_digest = ?3");
    listed.bind(1, run.course).bind(2, int64_t{run.level}).bind(3, run.tokenDigest);
    if (!written || !listed.ok() || listed.step() != SQLITE_ROW || !execute(m_db, "COMMIT")) {
        execute(m_db, "ROLLBACK");
        return std::nullopt;
    }
    RecordOutcome outcome{listed.integer(0), improved, 0, listed.integer(1)};
    outcome.rank = rankOf(run.course, run.level, outcome.timeSteps, outcome.id);
    return outcome;
}

int RunStore::rankOf(const std::string& course, int level, int64_t timeSteps, int64_t id) {
    Statement ahead(m_db,
                    "SELECT COUNT(*) FROM runs WHERE course = ?1 AND level = ?2"
                    " AND (time_steps < ?3 OR (time_steps = ?3 AND id < ?4))");
    ahead.bind(1, course).bind(2, int64_t{level}).bind(3, timeSteps).bind(4, id);
    return ahead.ok() && ahead.step() == SQLITE_ROW ? static_cast<int>(ahead.integer(0)) + 1 : 0;
}

std::vector<BoardRow> RunStore::board(const std::string& course, int level, int limit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Statement query(m_db,
                    "SELECT id, name, time_steps FROM runs WHERE course = ?1 AND level = ?2"
                    " ORDER BY time_steps, id LIMIT ?3");
    query.bind(1, course).bind(2, int64_t{level}).bind(3, int64_t{limit});
    std::vector<BoardRow> rows;
    while (query.ok() && query.step() == SQLITE_ROW) {
        rows.push_back(
            {query.integer(0), static_cast<int>(rows.size()) + 1, query.text(1), query.integer(2)});
    }
    return rows;
}

std::optional<std::string> RunStore::replay(int64_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Statement query(m_db, "SELECT replay FROM runs WHERE id = ?1");
    query.bind(1, id);
    if (!query.ok() || query.step() != SQLITE_ROW) return std::nullopt;
    return query.text(0);
}

std::optional<BoardRow> RunStore::ownRecord(const std::string& course, int level,
                                            const std::string& tokenDigest) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Statement query(
        m_db, "SELECT id, name, time_steps FROM runs WHERE course = ?1 AND level = ?2 AND token_digest = ?3");
    query.bind(1, course).bind(2, int64_t{level}).bind(3, tokenDigest);
    if (!query.ok() || query.step() != SQLITE_ROW) return std::nullopt;
    BoardRow own{query.integer(0), 0, query.text(1), query.integer(2)};
    own.rank = rankOf(course, level, own.timeSteps, own.id);
    return own;
}

}  // namespace online
