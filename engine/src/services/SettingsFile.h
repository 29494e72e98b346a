// Opens the SQLite file behind a settings store and makes sure it is one of ours before it is used:
// intact, and either empty or holding our table. A damaged or foreign file is moved aside (never
// deleted, never overwritten) so an empty store can start in its place.
#pragma once

#include <string>

struct sqlite3;

namespace eng {

class SettingsFile {
public:
    // A ready connection (WAL journal, full synchronisation, our table present), or null when the file
    // cannot be used at all; every failure has logged one line by then.
    static sqlite3* open(const std::string& path);
    // A connection to a fresh store in memory, with our table; null only when SQLite itself fails.
    static sqlite3* openInMemory();
    // A store in memory that starts as a copy of the file at `path`, read on a read-only connection:
    // the file is never written, moved or folded. A missing or unusable file gives an empty store (the
    // latter with a log line); null only when SQLite itself fails.
    static sqlite3* openCopyInMemory(const std::string& path);

private:
    enum class Verdict { Usable, Damaged, Unavailable };
    // Opens `path` and checks it; `db` is set even on failure (the caller closes it).
    // A store in memory holding all of `file`, with our table; null (and `reason`) on failure.
    static sqlite3* copyIntoMemory(sqlite3* file, std::string& reason);
    static Verdict connect(const std::string& path, sqlite3*& db, std::string& reason);
    static Verdict failure(sqlite3* db, int rc, std::string& reason);
    static Verdict checkIntegrity(sqlite3* db, std::string& reason);
    static Verdict checkSchema(sqlite3* db, std::string& reason);
    static Verdict prepareForUse(sqlite3* db, std::string& reason);
    static std::string freeDamagedName(const std::string& path);
    static bool moveAside(const std::string& path, const std::string& destination);
};

}  // namespace eng
