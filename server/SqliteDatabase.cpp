#include "server/SqliteDatabase.h"

#include <sqlite3.h>

namespace online {
namespace {

// BEGIN IMMEDIATE takes the write lock at the start, so waiting for another writer happens there
// and not halfway through the transaction.
const SqlDialect kSqlite = {"INTEGER PRIMARY KEY", "BLOB", "BEGIN IMMEDIATE", "BEGIN IMMEDIATE"};

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        // On an error SQLite leaves the pointer null, which is what ok() tests.
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_statement != nullptr; }
    // SQLite reads $1 as a parameter named "$1", so each value is bound by that name.
    bool bind(size_t number, const SqlValue& value) {
        // A parameter used twice, as $3 is in the store's rank query, has one index and is bound
        // once. Index 0 means the SQL does not name this number, so a surplus value fails the
        // call.
        const int index = sqlite3_bind_parameter_index(m_statement, ("$" + std::to_string(number)).c_str());
        if (index == 0) return false;
        if (const auto* integer = std::get_if<int64_t>(&value))
            return sqlite3_bind_int64(m_statement, index, *integer) == SQLITE_OK;
        if (const auto* text = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the value need not outlive the
            // bind.
            return sqlite3_bind_text(m_statement, index, text->data(), static_cast<int>(text->size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
        const std::string& bytes = std::get<SqlBytes>(value).bytes;
        return sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    int step() { return sqlite3_step(m_statement); }
    std::vector<std::string> row() {
        std::vector<std::string> cells;
        for (int column = 0; column < sqlite3_column_count(m_statement); ++column) {
            // Asking for a blob turns an integer into its decimal text, 42 into "42". The size is
            // asked for afterwards because it must describe the converted value. NULL and a
            // zero-length blob both give a null pointer.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
            const int size = sqlite3_column_bytes(m_statement, column);
            cells.emplace_back(bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string());
        }
        return cells;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands back a handle even when opening fails; it has to be closed, but
        // only after its message is copied.
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
    sqlite3_busy_timeout(db, 5000);
    if (!database->execute("PRAGMA journal_mode=WAL") || !database->execute("PRAGMA synchronous=FULL")) {
        *error = "cannot use " + path + ": " + database->error();
        return nullptr;
    }
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(m_db);
}

bool SqliteDatabase::execute(const std::string& sql, const std::vector<SqlValue>& values, SqlRows* rows) {
    Statement statement(m_db, sql);
    if (!statement.ok()) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!statement.bind(i + 1, values[i])) return false;
    }
    for (;;) {
        const int step = statement.step();
        if (step == SQLITE_DONE) return true;
        if (step != SQLITE_ROW) return false;
        if (rows) rows->rows.push_back(statement.row());
    }
}

const SqlDialect& SqliteDatabase::dialect() const {
    return kSqlite;
}

std::string SqliteDatabase::error() const {
    return sqlite3_errmsg(m_db);
}

}  // namespace online
