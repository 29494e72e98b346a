// The key-value settings store: booleans, integers and strings by key, kept in an SQLite file.
// Every set is its own committed transaction with full synchronisation, so a value is on disk when the
// call returns (a crash or a kill right after loses nothing); transaction() makes a batch of sets one. A
// value remembers its type: reading a key that holds a value of another type gives the default, exactly as a
// missing key does. A file that is not a store of ours (not a database, damaged, or another program's
// database) is moved aside to "<file>.damaged-<n>" with one log line and an empty store takes its place; a
// readable store is never overwritten. When the file cannot be opened at all (no permission, locked), the
// store keeps its values in memory for this run and says so in the log. Depends on SQLite and FileUtils (for
// the shared store's folder).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace eng {

class BackgroundWriter;

class SettingsStore {
public:
    // The shared store, opened on first use at FileUtils::userDataDirectory() + "settings.db"
    // (in memory, with a log line, while no user data folder is set). When the user data folder has
    // changed since, the old store is closed and the new folder's store opened.
    static SettingsStore& instance();
    // Closes the shared store (hosts at shutdown, tests); the next instance() opens it again.
    static void resetInstance();
    // A store of its own at `path` (tests, tools); the caller owns it. Never null.
    static std::unique_ptr<SettingsStore> openAt(const std::string& path);
    // A store in memory that starts as a copy of the file at `path`: it reads what was saved there and
    // keeps what is written for this run only (each transaction says that nothing was stored); the
    // file is never written. Never null.
    static std::unique_ptr<SettingsStore> copyOf(const std::string& path);
    // While set, the shared store is such a copy of its folder's file: for a run whose saved data
    // another instance holds for writing (a second browser tab of the game) or that nothing keeps (a
    // page without storage). Set before the first instance(); a shared store already open is closed.
    static void setSharedStoreReadOnly(bool readOnly);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    // Each set replaces whatever the key held, of any type, and is durable when it returns.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Binary records by key in a table of their own, `table` (letters, digits and '_'), made in the same
    // file on first use. A set is one synced transaction like every other: a kill at any moment leaves
    // the old record or the new one. False, with a log line, when the record is not saved.
    bool setBlob(const std::string& table, const std::string& key, const std::string& bytes);
    // The record, or nullopt when there is none.
    std::optional<std::string> getBlob(const std::string& table, const std::string& key) const;
    void removeBlob(const std::string& table, const std::string& key);

    // Runs `writes` as one transaction (BEGIN IMMEDIATE ... COMMIT, one sync): every set and blob write
    // it makes is on disk when this returns true, and after a kill or a power loss at any moment before,
    // none of them is. The write lock is held from the start, so reads inside see the file as it stands
    // and no other process writes until the end: a caller can read, merge and write back. `writes`
    // returns false to abandon the whole. A transaction inside one joins it; the outer one decides.
    // False when nothing was stored: abandoned, a write or the commit failed (the reason logged once),
    // or the store lives in memory (the writes are kept for this run only).
    bool transaction(const std::function<bool()>& writes);
    // What a background transaction has come to, read by the thread that asked for it.
    class BackgroundResult {
    public:
        bool finished() const { return m_state.load() != kRunning; }
        bool stored() const { return m_state.load() == kStored; }
        void finish(bool stored) { m_state.store(stored ? kStored : kNotStored); }

    private:
        static constexpr int kRunning = 0, kStored = 1, kNotStored = 2;
        std::atomic<int> m_state{kRunning};
    };
    // Runs `writes` as transaction() does, with the same durability, but on a thread of its own with
    // its own connection to the file, so that the frame asking for it does not wait for the disk.
    // Transactions asked for this way run one at a time in order; closing the store waits for them.
    // `writes` must write through the store it is handed and use only what it holds itself. A store
    // in memory, or a build without threads, runs it at once.
    std::shared_ptr<const BackgroundResult> transactionInBackground(
        std::function<bool(SettingsStore&)> writes);
    // Returns once every background transaction asked for so far has finished (test drivers).
    void waitForBackgroundTransactions();

    // Whether values reach a file: false for a store kept in memory.
    bool isDurable() const { return !m_path.empty(); }

    // Folds the write-ahead log into the main file. Values are already durable without it; callers
    // that finish a batch of writes (a saved best-ten list) call it to keep the files compact.
    void flush();

    // The file behind the store; empty when the store lives in memory only.
    const std::string& path() const { return m_path; }

private:
    struct Statements;
    SettingsStore(sqlite3* db, std::string path);
    void setValue(const std::string& key, const char* kind, const std::string* text, long long number);
    // Inside a transaction the first failure is kept for its one log line; outside it is logged now.
    void reportFailure(const std::string& what) const;
    bool abandoned() const;
    bool commitOrRollBack(bool keep);
    // Runs `sql` (with `?1` the key, `?2` the bytes when given) on `table`, made first when `create`;
    // `row`, when given, receives the first column of the first result row. Whether SQLite completed the
    // statement.
    bool runOnTable(const std::string& table, const char* sql, const std::string& key,
                    const std::string* bytes, std::optional<std::string>* row, bool create) const;

    sqlite3* m_db;
    std::string m_path;
    std::unique_ptr<Statements> m_statements;
    std::unique_ptr<BackgroundWriter> m_writer;  // made by the first background transaction
    int m_transactionDepth = 0;
    mutable std::string m_transactionFailure;
    bool m_notDurableSaid = false;  // a store in memory logs its first transaction only
};

}  // namespace eng
