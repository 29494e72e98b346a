/*
 * Keeps typed settings and named tables of byte records in one SQLite database, which is a file
 * or, when none can be used, a store in memory. Outside a transaction a write stands alone and
 * logs its own failure. Inside one, the first failure is remembered, the writes after it are
 * dropped, and the end of the transaction rolls everything back with a single log line.
 * Transactions for the background go to a writer made for the same file, which the destructor
 * waits for before it closes the connection.
 */
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/BackgroundWriter.h"
#include "services/SettingsFile.h"

namespace eng {
namespace {

// These words are stored in the file beside each value and compared on every read, so changing one
// hides the values already saved under it.
constexpr const char* kBool = "bool";
constexpr const char* kInteger = "integer";
constexpr const char* kString = "string";

std::unique_ptr<SettingsStore>& sharedStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// Looked at only when the shared store is created, so a change needs a reset to take effect.
bool& sharedStoreReadOnly() {
    static bool readOnly = false;
    return readOnly;
}

// The user data folder the shared store was opened for.
std::string& sharedStoreFolder() {
    static std::string folder;
    return folder;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not outlive the call. The length is
// passed, so a zero byte inside the text does not end it.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Resets a cached statement when it goes out of scope, so it never holds a read lock between calls.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        // A reset alone keeps the bound values; clearing them also frees SQLite's copies of the
        // last key and text.
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement;
};

// Finds the value of `key` stored as `kind`; a key of another kind is not found.
// Returns the statement positioned on the row, or null.
sqlite3_stmt* findValue(sqlite3_stmt* select, const std::string& key, const char* kind) {
    if (!select) return nullptr;
    bindText(select, 1, key);
    // SQLITE_STATIC makes no copy, so `kind` must outlive the statement's use; the constants above
    // do.
    sqlite3_bind_text(select, 2, kind, -1, SQLITE_STATIC);
    // The row can be read only until the statement is reset, so the caller's StatementUse must
    // live until the value is copied out.
    return sqlite3_step(select) == SQLITE_ROW ? select : nullptr;
}

// A table name is built into the statement text, so it is held to a plain identifier.
bool isPlainIdentifier(const std::string& name) {
    // "laps_2" passes; "2laps", "my-laps" and the empty name do not.
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Replaces the first %T only, so a statement can name its table once: "DELETE FROM %T" with laps
// becomes DELETE FROM "laps". The quotes let a word that SQL reserves, such as order, serve as a
// table name.
std::string withTable(const char* sql, const std::string& table) {
    std::string text = sql;
    const size_t at = text.find("%T");
    return at == std::string::npos ? text : text.replace(at, 2, "\"" + table + "\"");
}

}  // namespace

// The two statements of the settings table, prepared once per connection and reused by every typed
// get and set. They must be finalized before that connection is closed.
struct SettingsStore::Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;

    explicit Statements(sqlite3* db) {
        sqlite3_prepare_v3(db, "SELECT value FROM settings WHERE key = ?1 AND kind = ?2", -1,
                           SQLITE_PREPARE_PERSISTENT, &select, nullptr);
        // The key alone is unique, so saving it as another kind replaces the old value. After
        // integer 5 and then bool true under "x", one row is left, and getIntegerForKey("x", 9)
        // returns 9.
        sqlite3_prepare_v3(db,
                           "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    }
    ~Statements() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;
};

// Creates the shared store at the first call and again when the user data folder has changed. The
// reference holds only until then or until a reset, so callers should ask again and not keep it.
SettingsStore& SettingsStore::instance() {
    std::string folder = FileUtils::userDataDirectory();
    if (sharedStore() && folder == sharedStoreFolder()) return *sharedStore();
    // A host that moves the data folder (a new headless run) gets the store of the new folder.
    sharedStore().reset();
    // Remembered before a slash is added below, so that it compares equal to the unchanged folder
    // at the next call.
    sharedStoreFolder() = folder;
    if (folder.empty()) {
        // Never a file in whatever folder the program was started from.
        logDebug(LogCategory::Engine,
                 "Settings store: no user data folder is set; keeping settings in memory for this run");
        sharedStore().reset(new SettingsStore(SettingsFile::openInMemory(), ""));
        return *sharedStore();
    }
    if (folder.back() != '/') folder += '/';
    const std::string path = folder + "settings.db";
    if (sharedStoreReadOnly()) {
        logInfo(LogCategory::Engine,
                "Settings store: this run may not write %s; it plays on a copy and saves nothing",
                path.c_str());
        sharedStore() = copyOf(path);
    } else {
        sharedStore() = openAt(path);
    }
    return *sharedStore();
}

// The reset comes first so that the next instance() opens the store in the new mode; references
// from earlier calls end here.
void SettingsStore::setSharedStoreReadOnly(bool readOnly) {
    resetInstance();
    sharedStoreReadOnly() = readOnly;
}

void SettingsStore::resetInstance() {
    sharedStore().reset();
    sharedStoreFolder().clear();
}

// Never returns null: if the file cannot be used, the store lives in memory. Its empty path marks
// it as having no file, and flush() then does nothing.
std::unique_ptr<SettingsStore> SettingsStore::openAt(const std::string& path) {
    if (sqlite3* db = SettingsFile::open(path))
        return std::unique_ptr<SettingsStore>(new SettingsStore(db, path));
    return std::unique_ptr<SettingsStore>(new SettingsStore(SettingsFile::openInMemory(), ""));
}

std::unique_ptr<SettingsStore> SettingsStore::copyOf(const std::string& path) {
    return std::unique_ptr<SettingsStore>(new SettingsStore(SettingsFile::openCopyInMemory(path), ""));
}

// `db` is null when SQLite could not even make a store in memory. No statements are prepared then,
// the getters return their defaults and the setters report a failure.
SettingsStore::SettingsStore(sqlite3* db, std::string path)
    : m_db(db), m_path(std::move(path)), m_statements(db ? std::make_unique<Statements>(db) : nullptr) {}

SettingsStore::~SettingsStore() {
    m_writer.reset();  // waits for the background transactions asked for
    // sqlite3_close() refuses to close a connection that still has prepared statements, so they go
    // first.
    m_statements.reset();
    sqlite3_close(m_db);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    if (!m_statements) return defaultValue;
    const StatementUse use(m_statements->select);
    sqlite3_stmt* row = findValue(use.get(), key, kBool);
    if (!row || sqlite3_column_type(row, 0) != SQLITE_INTEGER) return defaultValue;
    return sqlite3_column_int64(row, 0) != 0;
}

// SQLite integers have 64 bits: a stored 3000000000 is above INT_MAX and gives the default instead
// of a value cut to 32 bits.
int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    if (!m_statements) return defaultValue;
    const StatementUse use(m_statements->select);
    sqlite3_stmt* row = findValue(use.get(), key, kInteger);
    if (!row || sqlite3_column_type(row, 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(row, 0);
    return value < INT_MIN || value > INT_MAX ? defaultValue : int(value);
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    if (!m_statements) return defaultValue;
    const StatementUse use(m_statements->select);
    sqlite3_stmt* row = findValue(use.get(), key, kString);
    if (!row || sqlite3_column_type(row, 0) != SQLITE_TEXT) return defaultValue;
    const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 0));
    // Built from the byte count, so zero bytes inside the text survive. SQLite may give a null
    // pointer for a text of length zero, which becomes an empty string.
    return std::string(text ? text : "", size_t(sqlite3_column_bytes(row, 0)));
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    setValue(key, kBool, nullptr, value ? 1 : 0);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    setValue(key, kInteger, nullptr, value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, kString, &value, 0);
}

// The common end of the three setters: a non-null `text` is stored as text, otherwise `number` is
// stored. Failures do not reach the caller; they go through reportFailure().
void SettingsStore::setValue(const std::string& key, const char* kind, const std::string* text,
                             long long number) {
    if (abandoned()) return;
    if (!m_statements) {
        reportFailure("no store is open; \"" + key + "\" is not saved");
        return;
    }
    const StatementUse use(m_statements->upsert);
    bindText(use.get(), 1, key);
    sqlite3_bind_text(use.get(), 2, kind, -1, SQLITE_STATIC);
    if (text)
        bindText(use.get(), 3, *text);
    else
        sqlite3_bind_int64(use.get(), 3, number);
    // Outside a transaction the statement is its own, synced before sqlite3_step returns.
    if (sqlite3_step(use.get()) != SQLITE_DONE)
        reportFailure("cannot save \"" + key + "\" (" + sqlite3_errmsg(m_db) + ")");
}

bool SettingsStore::abandoned() const {
    // After a failed write SQLite may have rolled the transaction back already: a later write would
    // then commit on its own, and the file would hold part of the batch.
    return m_transactionDepth > 0 && !m_transactionFailure.empty();
}

// Outside a transaction the failure is logged at once. Inside, only the first is kept, because it
// is the cause; commitOrRollBack() logs it and undoes the batch.
void SettingsStore::reportFailure(const std::string& what) const {
    if (m_transactionDepth == 0)
        logError(LogCategory::Engine, "Settings store: %s", what.c_str());
    else if (m_transactionFailure.empty())
        m_transactionFailure = what;
}

// Commits only if `writes` returns true and no write in it has failed. True means that the values
// are in the settings file; a store in memory returns false even though it keeps them.
bool SettingsStore::transaction(const std::function<bool()>& writes) {
    if (!m_db) {
        logError(LogCategory::Engine, "Settings store: no store is open; nothing is saved");
        return false;
    }
    // A nested call joins the outer transaction. Its false undoes nothing by itself, so the outer
    // function has to pass it on to have everything rolled back.
    if (m_transactionDepth > 0) return writes();
    // IMMEDIATE takes the write lock now (waiting out another process's write), so what is read inside
    // cannot change before the commit.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError(LogCategory::Engine,
                 "Settings store: cannot start a transaction on %s (%s); nothing is saved",
                 m_path.empty() ? "the store in memory" : m_path.c_str(), sqlite3_errmsg(m_db));
        return false;
    }
    m_transactionDepth = 1;
    m_transactionFailure.clear();
    const bool keep = writes();
    m_transactionDepth = 0;
    return commitOrRollBack(keep);
}

// `writes` must work on the store it is handed: in the background that is the one the writer
// supplies, otherwise it is this one. What it captures must stay valid until the result is
// finished.
std::shared_ptr<const SettingsStore::BackgroundResult> SettingsStore::transactionInBackground(
    std::function<bool(SettingsStore&)> writes) {
    auto result = std::make_shared<BackgroundResult>();
#ifndef __EMSCRIPTEN__
    if (isDurable()) {
        if (!m_writer) m_writer = std::make_unique<BackgroundWriter>(m_path);
        // The task shares ownership of the result, so the caller may drop its pointer before the
        // transaction has run.
        m_writer->post([result, writes = std::move(writes)](SettingsStore& store) {
            result->finish(store.transaction([&] { return writes(store); }));
        });
        return result;
    }
#endif
    // Without a file, or in a browser, the transaction runs here, and the result is finished
    // before it is returned.
    result->finish(transaction([&] { return writes(*this); }));
    return result;
}

void SettingsStore::waitForBackgroundTransactions() {
    if (m_writer) m_writer->waitUntilIdle();
}

// When `keep` is false and no write has failed, the caller chose to cancel, and the rollback is
// silent. With a failure noted, `keep` does not matter: the failure is logged and everything is
// undone.
bool SettingsStore::commitOrRollBack(bool keep) {
    const std::string failure = m_transactionFailure;
    m_transactionFailure.clear();
    if (keep && failure.empty()) {
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            if (isDurable()) return true;
            // Said once: every later transaction of the run is kept in memory alike.
            if (!m_notDurableSaid)
                logWarning(
                    LogCategory::Engine,
                    "Settings store: no settings file is open; what is saved is kept for this run only");
            m_notDurableSaid = true;
            return false;
        }
        logError(LogCategory::Engine, "Settings store: cannot commit to %s (%s); nothing is saved",
                 m_path.c_str(), sqlite3_errmsg(m_db));
    } else if (!failure.empty()) {
        logError(LogCategory::Engine, "Settings store: %s; nothing of the transaction is saved",
                 failure.c_str());
    }
    // A failed COMMIT may have left the transaction open; rolling back ends it whatever state it is in.
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// The table is made at the first write to it. Within a transaction a failure here also dooms the
// whole batch, even if the caller ignores the false.
bool SettingsStore::setBlob(const std::string& table, const std::string& key, const std::string& bytes) {
    if (abandoned()) return false;
    // Outside a transaction the replacement is its own, synced before it returns.
    const char* replace = "INSERT OR REPLACE INTO %T (key, value) VALUES (?1, ?2)";
    if (runOnTable(table, replace, key, &bytes, nullptr, true)) return true;
    reportFailure("cannot save \"" + key + "\" in " + table + " (" +
                  (m_db ? sqlite3_errmsg(m_db) : "no store is open") + ")");
    return false;
}

// A missing record, a missing table and a failed read all give nullopt; a record with no bytes
// gives an empty string.
std::optional<std::string> SettingsStore::getBlob(const std::string& table, const std::string& key) const {
    std::optional<std::string> value;
    runOnTable(table, "SELECT value FROM %T WHERE key = ?1", key, nullptr, &value, false);
    return value;
}

// Removing a key that is not there succeeds, since a DELETE that matches no row still ends in
// SQLITE_DONE.
void SettingsStore::removeBlob(const std::string& table, const std::string& key) {
    if (abandoned()) return;
    if (!runOnTable(table, "DELETE FROM %T WHERE key = ?1", key, nullptr, nullptr, false))
        reportFailure("cannot remove \"" + key + "\" from " + table);
}

// Runs one statement on a record table, with the key as ?1 and `bytes`, if given, as ?2; `row`
// receives the first column. `create` makes the table first and also decides whether a statement
// that cannot be prepared counts as a failure.
bool SettingsStore::runOnTable(const std::string& table, const char* sql, const std::string& key,
                               const std::string* bytes, std::optional<std::string>* row, bool create) const {
    if (!m_db || !isPlainIdentifier(table)) return false;
    const std::string make = withTable(
        "CREATE TABLE IF NOT EXISTS %T (key TEXT PRIMARY KEY NOT NULL, "
        "value BLOB NOT NULL) WITHOUT ROWID",
        table);
    if (create && sqlite3_exec(m_db, make.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    const std::string text = withTable(sql, table);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        // A table not made yet holds no record: nothing to read and nothing to remove.
        return !create;
    }
    bindText(statement, 1, key);
    if (bytes) sqlite3_bind_blob(statement, 2, bytes->data(), int(bytes->size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && row) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        *row = std::string(data ? data : "", size_t(sqlite3_column_bytes(statement, 0)));
        // The key is the primary key, so there is no second row to step to, and this one counts as
        // the end.
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// Folds the log into the main file and empties it, which closing the connection does not do here.
// Commits are already synced to the log, so a failure loses nothing and is only a warning.
void SettingsStore::flush() {
    if (!m_db || m_path.empty()) return;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        logWarning(LogCategory::Engine, "Settings store: cannot flush %s (%s)", m_path.c_str(),
                   sqlite3_errmsg(m_db));
}

}  // namespace eng
