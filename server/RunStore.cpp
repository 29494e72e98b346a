/*
 * Keeps runs and course maps in SQL tables over one database connection. Opening chooses the
 * database, fills the dialect's words into the schema and creates whatever is absent before a
 * store is handed out. A submitted run goes through one write transaction that keeps its course
 * map, upserts the run and reads back the listed one; its rank is counted after the commit. The
 * public calls on an open store take the mutex, while recordInTransaction and rankOf count on
 * their caller holding it.
 */
#include "server/RunStore.h"

#include <regex>

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace online {
namespace {

// The schema, in the words both databases share; {id} and {bytes} are the dialect's.
const char* const kRunsTable =
    "CREATE TABLE IF NOT EXISTS runs("
    " id {id}, course TEXT NOT NULL, level INTEGER NOT NULL,"
    " name TEXT NOT NULL, token_digest TEXT NOT NULL, time_steps BIGINT NOT NULL,"
    " replay {bytes} NOT NULL, submitted BIGINT NOT NULL)";
// The upsert's ON CONFLICT(course, level, token_digest) needs a unique index on exactly these
// columns; without it the database rejects the statement.
const char* const kPlayerIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS runs_player ON runs(course, level, token_digest)";
// The column order follows the board's ORDER BY, so a board can be read straight from the index.
const char* const kBoardIndex =
    "CREATE INDEX IF NOT EXISTS runs_board ON runs(course, level, time_steps, id)";
const char* const kCoursesTable =
    "CREATE TABLE IF NOT EXISTS courses("
    " hash TEXT PRIMARY KEY, name TEXT NOT NULL, map {bytes} NOT NULL, submitted BIGINT NOT NULL)";
const char* const kSchema[] = {kRunsTable, kPlayerIndex, kBoardIndex, kCoursesTable};

// Inserts the player's run or replaces theirs with it when it is faster; a row comes back only when it
// was written.
const char* const kUpsert =
    "INSERT INTO runs(course, level, name, token_digest, time_steps, replay, submitted)"
    " VALUES($1, $2, $3, $4, $5, $6, $7)"
    " ON CONFLICT(course, level, token_digest) DO UPDATE SET name = excluded.name,"
    " time_steps = excluded.time_steps, replay = excluded.replay, submitted = excluded.submitted"
    " WHERE excluded.time_steps < runs.time_steps"
    " RETURNING id";
// The callers read these columns by position: 0 the id, 1 the name, 2 the time.
const char* const kOwn =
    "SELECT id, name, time_steps FROM runs WHERE course = $1 AND level = $2 AND token_digest = $3";
// Counts the runs the board lists before this one, so the comparison must match the board's ORDER
// BY. With times 100 (id 1), 120 (id 2) and 120 (id 5), two are ahead of id 5, which makes it
// third.
const char* const kAhead =
    "SELECT COUNT(*) FROM runs WHERE course = $1 AND level = $2"
    " AND (time_steps < $3 OR (time_steps = $3 AND id < $4))";
const char* const kBoard =
    "SELECT id, name, time_steps FROM runs WHERE course = $1 AND level = $2 ORDER BY time_steps, id LIMIT $3";
const char* const kReplay = "SELECT replay FROM runs WHERE id = $1";
// A course's hash names its content, so the first copy kept is as good as any later one.
const char* const kKeepCourse =
    "INSERT INTO courses(hash, name, map, submitted) VALUES($1, $2, $3, $4) ON CONFLICT(hash) DO NOTHING";
const char* const kCourseMap = "SELECT map FROM courses WHERE hash = $1";

// The braces are escaped because a regex gives them a meaning of their own. A statement without
// placeholders, such as an index, comes back unchanged.
std::string withDialect(std::string sql, const SqlDialect& dialect) {
    sql = std::regex_replace(sql, std::regex(R"(\{id\})"), dialect.idColumn);
    return std::regex_replace(sql, std::regex(R"(\{bytes\})"), dialect.bytesType);
}

}  // namespace

std::unique_ptr<RunStore> RunStore::open(const std::string& location, std::string* error) {
    if (PostgresDatabase::names(location)) return open(PostgresDatabase::open(location, error), error);
    return open(SqliteDatabase::open(location, error), error);
}

std::unique_ptr<RunStore> RunStore::open(std::unique_ptr<SqlDatabase> database, std::string* error) {
    // `error` is left alone here, so the reason SqliteDatabase::open wrote reaches the caller.
    if (!database) return nullptr;
    std::unique_ptr<RunStore> store(new RunStore(std::move(database)));
    if (!store->prepareSchema()) {
        *error = "cannot prepare the store: " + store->m_db->error();
        return nullptr;
    }
    return store;
}

// Runs on every opening, so each statement has to accept a table or index that already exists.
// They share one transaction, and a failure undoes the earlier ones.
bool RunStore::prepareSchema() {
    if (!m_db->execute(m_db->dialect().beginSchema)) return false;
    for (const char* statement : kSchema) {
        if (!m_db->execute(withDialect(statement, m_db->dialect()))) {
            m_db->execute("ROLLBACK");
            return false;
        }
    }
    return m_db->execute("COMMIT");
}

std::optional<RecordOutcome> RunStore::record(const VerifiedRun& run, int64_t submittedUnixSeconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db->execute(m_db->dialect().beginWrite)) return std::nullopt;
    auto outcome = recordInTransaction(run, submittedUnixSeconds);
    // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection would
    // then fail; hence the rollback in both cases.
    if (!outcome || !m_db->execute("COMMIT")) {
        m_db->execute("ROLLBACK");
        return std::nullopt;
    }
    // The run is already stored, so a failed count only leaves the rank at 0 and does not turn the
    // outcome into a failure.
    outcome->rank = rankOf(run.course, run.level, outcome->timeSteps, outcome->id);
    return outcome;
}

// Needs the mutex held and a transaction begun by the caller, who also rolls back when nothing is
// returned. That way a course map is not kept without its run.
std::optional<RecordOutcome> RunStore::recordInTransaction(const VerifiedRun& run,
                                                           int64_t submittedUnixSeconds) {
    if (!run.courseMap.empty() &&
        !m_db->execute(kKeepCourse,
                       {run.course, run.courseName, SqlBytes{run.courseMap}, submittedUnixSeconds})) {
        return std::nullopt;
    }
    SqlRows written;
    if (!m_db->execute(kUpsert,
                       {run.course, int64_t{run.level}, run.name, run.tokenDigest, run.timeSteps,
                        SqlBytes{run.replay}, submittedUnixSeconds},
                       &written)) {
        return std::nullopt;
    }
    SqlRows listed;
    // The upsert returns no row when the old run stays, so the listed record is read separately.
    // With 500 steps listed and 520 submitted, `written` is empty and the outcome says not
    // improved, 500 steps; an equal 500 gives the same.
    if (!m_db->execute(kOwn, {run.course, int64_t{run.level}, run.tokenDigest}, &listed) ||
        listed.rows.empty()) {
        return std::nullopt;
    }
    return RecordOutcome{listed.integer(0, 0), !written.rows.empty(), 0, listed.integer(0, 2)};
}

// Expects the mutex to be held: std::mutex is not recursive, so locking here would hang the
// callers. Ranks start at 1, and 0 means the count failed.
int RunStore::rankOf(const std::string& course, int level, int64_t timeSteps, int64_t id) {
    SqlRows ahead;
    if (!m_db->execute(kAhead, {course, int64_t{level}, timeSteps, id}, &ahead) || ahead.rows.empty())
        return 0;
    return static_cast<int>(ahead.integer(0, 0)) + 1;
}

std::vector<BoardRow> RunStore::board(const std::string& course, int level, int limit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SqlRows listed;
    std::vector<BoardRow> rows;
    if (!m_db->execute(kBoard, {course, int64_t{level}, int64_t{limit}}, &listed)) return rows;
    // The query starts at the top of the board, so a row's position gives its rank. A failed query
    // returns an empty list, just as an empty board does.
    for (size_t i = 0; i < listed.rows.size(); ++i) {
        rows.push_back(
            {listed.integer(i, 0), static_cast<int>(i) + 1, listed.rows[i][1], listed.integer(i, 2)});
    }
    return rows;
}

std::optional<std::string> RunStore::replay(int64_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SqlRows found;
    // An unknown id and a failed query give the same empty answer.
    if (!m_db->execute(kReplay, {id}, &found) || found.rows.empty()) return std::nullopt;
    return found.rows[0][0];
}

std::optional<std::string> RunStore::courseMap(const std::string& hash) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SqlRows found;
    if (!m_db->execute(kCourseMap, {hash}, &found) || found.rows.empty()) return std::nullopt;
    return found.rows[0][0];
}

std::optional<BoardRow> RunStore::ownRecord(const std::string& course, int level,
                                            const std::string& tokenDigest) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SqlRows found;
    if (!m_db->execute(kOwn, {course, int64_t{level}, tokenDigest}, &found) || found.rows.empty())
        return std::nullopt;
    // The rank is 0 only until it is counted from the time and id just read.
    BoardRow own{found.integer(0, 0), 0, found.rows[0][1], found.integer(0, 2)};
    own.rank = rankOf(course, level, own.timeSteps, own.id);
    return own;
}

}  // namespace online
