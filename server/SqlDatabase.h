// One connection to the database that keeps the server's records, SQLite or PostgreSQL. The store's
// schema and queries are written once (RunStore) in SQL both understand, with values only ever bound to
// the statement's $1, $2, ...; what differs between the two is said here: the words for an id column
// and for bytes, and how to begin a transaction that writes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace online {

// Bytes bound as a blob (SQLite) or bytea (PostgreSQL), not as text.
struct SqlBytes {
    std::string bytes;
};

using SqlValue = std::variant<int64_t, std::string, SqlBytes>;

// A query's answer: every cell as its text (integers in decimal, bytes as they are; NULL as "").
struct SqlRows {
    std::vector<std::vector<std::string>> rows;
    // The cell as a number, 0 when it is not one.
    int64_t integer(size_t row, size_t column) const;
};

struct SqlDialect {
    const char* idColumn;     // an integer primary key the database numbers itself
    const char* bytesType;    // a column of bytes
    const char* beginWrite;   // a transaction that will write, taking the write lock at once
    const char* beginSchema;  // a transaction that creates the schema, one process at a time
};

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    // Runs one statement with `values` bound to $1, $2, ...; its rows go to `rows` when given. False,
    // with error() saying why, when it fails.
    virtual bool execute(const std::string& sql, const std::vector<SqlValue>& values = {},
                         SqlRows* rows = nullptr) = 0;
    virtual const SqlDialect& dialect() const = 0;
    virtual std::string error() const = 0;
};

}  // namespace online
