// The records in one SQLite file: WAL, every commit synced (synchronous=FULL), a busy timeout so that
// a second connection waits for the first rather than failing.
#pragma once

#include <memory>
#include <string>

#include "server/SqlDatabase.h"

struct sqlite3;

namespace online {

class SqliteDatabase : public SqlDatabase {
public:
    // Opens or creates the file; null with `error` set when it cannot be used.
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, std::string* error);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool execute(const std::string& sql, const std::vector<SqlValue>& values = {},
                 SqlRows* rows = nullptr) override;
    const SqlDialect& dialect() const override;
    std::string error() const override;

private:
    explicit SqliteDatabase(sqlite3* db) : m_db(db) {}

    sqlite3* m_db;
};

}  // namespace online
