#include "services/SettingsFile.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/Log.h"

namespace eng {
namespace {

// Marks our files in the database header ("BRSV"), so another program's database is told apart.
constexpr int kApplicationId = 0x42525356;

#ifdef __EMSCRIPTEN__
// In a browser the file is in memory until the page copies the data folder to its storage: each commit
// asks for that copy, which the page starts once the commit is done (see web/storage.js).
int askPageToPersist(void*) {
    EM_ASM({
        if (Module.brisavelPersist) Module.brisavelPersist();
    });
    return 0;
}
#endif

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID";

bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs `sql`, handing each row's first column (as text) to `row`; returns SQLite's final code.
int forEachRow(sqlite3* db, const char* sql, const std::function<void(const std::string&)>& row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            row(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string firstValue(sqlite3* db, const char* sql, int& rc) {
    std::string value;
    bool seen = false;
    rc = forEachRow(db, sql, [&](const std::string& text) {
        if (!seen) value = text;
        seen = true;
    });
    return value;
}

std::string errorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Syncs the main database file alone (a checkpoint would sync the log as well, three syncs in all).
int syncMainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    const int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK) return rc;
    if (!file || !file->pMethods) return SQLITE_ERROR;
    return file->pMethods->xSync(file, SQLITE_SYNC_FULL);
}

bool renameIfPresent(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (!std::filesystem::exists(from, error)) return true;
    std::filesystem::rename(from, to, error);
    return !error;
}

}  // namespace

sqlite3* SettingsFile::open(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);

    std::string reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        const Verdict verdict = connect(path, db, reason);
        if (verdict == Verdict::Usable) return db;
        sqlite3_close(db);
        if (verdict != Verdict::Damaged || attempt > 0) break;

        const std::string moved = freeDamagedName(path);
        if (!moveAside(path, moved)) {
            logError(
                LogCategory::Engine,
                "Settings store: %s is not a usable store (%s) and cannot be moved aside; keeping settings "
                "in memory",
                path.c_str(), reason.c_str());
            return nullptr;
        }
        logWarning(LogCategory::Engine,
                   "Settings store: %s is not a usable store (%s); moved it to %s and started an empty store",
                   path.c_str(), reason.c_str(), moved.c_str());
    }
    logWarning(LogCategory::Engine,
               "Settings store: cannot use %s (%s); keeping settings in memory for this run", path.c_str(),
               reason.c_str());
    return nullptr;
}

sqlite3* SettingsFile::openInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK)
        return db;
    logError(LogCategory::Engine, "Settings store: cannot create a store in memory (%s)",
             errorText(db, SQLITE_ERROR).c_str());
    sqlite3_close(db);
    return nullptr;
}

sqlite3* SettingsFile::openCopyInMemory(const std::string& path) {
    sqlite3* file = nullptr;
    if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(file);
        return openInMemory();  // nothing saved yet
    }
    // A read-only connection still folds the log into the file when it closes last, unless told not to.
    sqlite3_db_config(file, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string reason;
    sqlite3* copy = nullptr;
    if (checkIntegrity(file, reason) == Verdict::Usable && checkSchema(file, reason) == Verdict::Usable)
        copy = copyIntoMemory(file, reason);
    sqlite3_close(file);
    if (copy) return copy;
    logWarning(LogCategory::Engine, "Settings store: cannot read %s (%s); starting with an empty store",
               path.c_str(), reason.c_str());
    return openInMemory();
}

sqlite3* SettingsFile::copyIntoMemory(sqlite3* file, std::string& reason) {
    sqlite3* copy = nullptr;
    int rc = sqlite3_open(":memory:", &copy);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", file, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        if (backup) sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) rc = sqlite3_exec(copy, kCreateTable, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) return copy;
    reason = errorText(copy, rc);
    sqlite3_close(copy);
    return nullptr;
}

SettingsFile::Verdict SettingsFile::connect(const std::string& path, sqlite3*& db, std::string& reason) {
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = errorText(db, rc);
        return isDamageCode(rc) ? Verdict::Damaged : Verdict::Unavailable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Set before anything is read: closing a refused connection would otherwise fold a damaged file's
    // log into it and delete the log, and the copy moved aside would differ from what was found.
    // Values are durable in the log already; folding it in at every exit would only add syncs.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
#ifdef __EMSCRIPTEN__
    sqlite3_commit_hook(db, askPageToPersist, nullptr);
#endif
    Verdict verdict = checkIntegrity(db, reason);
    if (verdict == Verdict::Usable) verdict = checkSchema(db, reason);
    if (verdict == Verdict::Usable) verdict = prepareForUse(db, reason);
    return verdict;
}

SettingsFile::Verdict SettingsFile::failure(sqlite3* db, int rc, std::string& reason) {
    reason = errorText(db, rc);
    return isDamageCode(rc) ? Verdict::Damaged : Verdict::Unavailable;
}

SettingsFile::Verdict SettingsFile::checkIntegrity(sqlite3* db, std::string& reason) {
    int rc = SQLITE_OK;
    const std::string result = firstValue(db, "PRAGMA integrity_check(1)", rc);
    if (rc != SQLITE_OK) return failure(db, rc, reason);
    if (result != "ok") {
        // SQLite's report spans lines; the log takes one.
        reason = "integrity check: " + result;
        for (char& c : reason)
            if (c == '\n' || c == '\r') c = ' ';
        return Verdict::Damaged;
    }
    return Verdict::Usable;
}

SettingsFile::Verdict SettingsFile::checkSchema(sqlite3* db, std::string& reason) {
    int rc = SQLITE_OK;
    const std::string applicationId = firstValue(db, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) return failure(db, rc, reason);
    if (applicationId != "0" && applicationId != std::to_string(kApplicationId)) {
        reason = "the database of another program";
        return Verdict::Damaged;
    }

    // A file with any schema object in it must hold our settings table itself: a view or a table of
    // another shape under that name is another program's.
    const std::string anyObject = firstValue(db, "SELECT name FROM sqlite_master LIMIT 1", rc);
    if (rc != SQLITE_OK) return failure(db, rc, reason);
    if (anyObject.empty()) return Verdict::Usable;

    const std::string settingsType =
        firstValue(db, "SELECT type FROM sqlite_master WHERE name = 'settings'", rc);
    if (rc != SQLITE_OK) return failure(db, rc, reason);

    std::vector<std::string> columns;
    rc = forEachRow(db, "SELECT name FROM pragma_table_info('settings')",
                    [&](const std::string& name) { columns.push_back(name); });
    if (rc != SQLITE_OK) return failure(db, rc, reason);
    if (settingsType != "table" || columns != std::vector<std::string>{"key", "kind", "value"}) {
        reason = "the database of another program";
        return Verdict::Damaged;
    }
    return Verdict::Usable;
}

SettingsFile::Verdict SettingsFile::prepareForUse(sqlite3* db, std::string& reason) {
    // A new file holds nothing to lose: it is set up without a sync per step and synced once at the
    // end. A store that is already ours needs no write here at all.
    int rc = SQLITE_OK;
    const bool fresh = firstValue(db, "SELECT count(*) FROM sqlite_master", rc) == "0";
    if (rc == SQLITE_OK && fresh)
        rc = sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    std::string id;
    if (rc == SQLITE_OK) id = firstValue(db, "PRAGMA application_id", rc);
    if (rc == SQLITE_OK && id == "0") {
        const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
        rc = sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr);
    }
    // WAL with full synchronisation: each commit is synced to the log before it returns.
    if (rc == SQLITE_OK) firstValue(db, "PRAGMA journal_mode = WAL", rc);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // The header that says "WAL" must be on disk before a value committed to the log counts as saved.
    if (rc == SQLITE_OK && fresh) rc = syncMainFile(db);
    return rc == SQLITE_OK ? Verdict::Usable : failure(db, rc, reason);
}

std::string SettingsFile::freeDamagedName(const std::string& path) {
    std::error_code ignored;
    for (int n = 1;; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(candidate, ignored)) return candidate;
    }
}

bool SettingsFile::moveAside(const std::string& path, const std::string& destination) {
    // The journal files belong to the damaged file; left behind they could be replayed into the new one.
    if (!renameIfPresent(path, destination)) return false;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        renameIfPresent(path + suffix, destination + suffix);
    return true;
}

}  // namespace eng
