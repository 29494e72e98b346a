// The records in a PostgreSQL database shared by several server processes, through libpq. The
// connection is a postgresql:// URL (or libpq's key=value form); its password is never logged: every
// message names the database by redacted(). A connection that broke is made again before the next
// statement, so a restarted database costs the statements sent while it was down, not the server.
#pragma once

#include <memory>
#include <string>

#include "server/SqlDatabase.h"

struct pg_conn;

namespace online {

class PostgresDatabase : public SqlDatabase {
public:
    // True for the locations this store takes (postgresql:// and postgres:// URLs).
    static bool names(const std::string& location);
    // The location without its password, fit for a log line.
    static std::string redacted(const std::string& location);
    // Null with `error` set (the password left out) when the database cannot be reached.
    static std::unique_ptr<PostgresDatabase> open(const std::string& location, std::string* error);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    bool execute(const std::string& sql, const std::vector<SqlValue>& values = {},
                 SqlRows* rows = nullptr) override;
    const SqlDialect& dialect() const override;
    std::string error() const override { return m_error; }

private:
    explicit PostgresDatabase(pg_conn* connection) : m_connection(connection) {}
    bool connected();

    pg_conn* m_connection;
    std::string m_error;
};

}  // namespace online
