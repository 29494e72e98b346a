// The settings store: typed round trips, defaults, durability across a kill, damaged and foreign files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/WebSkip.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using namespace std::string_literals;

namespace {

// The whole file comes back as raw bytes. A file that cannot be opened gives an empty string, the
// same as an empty file, so comparisons with it mean something only when the expected bytes are
// not empty.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the file's whole content. The stream closes on return, so the bytes are written out
// before a store opens the path. The string's length decides how much is written, so zero bytes
// inside it are kept.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder per test, and the log captured instead of printed.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        // The sink holds a pointer to this fixture, so TearDown must take it out before the
        // fixture is destroyed.
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line.text); });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        // The shared store outlives a single test within the process. Dropping it here keeps a
        // later test from starting with this test's folder and values.
        SettingsStore::resetInstance();
    }
    std::string storePath() const { return (m_folder / "settings.db").string(); }

    TemporaryFolder m_temporary{"brisavel-store"};
    // Taken from m_temporary, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path m_folder = m_temporary.folder();
    std::vector<std::string> m_log;
};

// Key and value are std::string rather than C strings so that a case can carry a NUL:
// "before\0after"s is 12 characters long, where a C string would end after 6.
struct StringCase {
    const char* what;
    std::string key;
    std::string value;
};

// Built on the first call and shared afterwards, so the writing loop and the reading loop of the
// round trip go through the same cases.
const std::vector<StringCase>& stringCases() {
    static const std::vector<StringCase> cases = {
        {"empty value", "plain", ""},
        {"UTF-8 value", "name", "Zoë ⛵ 日本語 🙂"},
        {"quotes in key and value", "it's \"quoted\"", "O'Brien said \"hi\""},
        {"SQL-looking key", "x'); DROP TABLE settings; --", "still here"},
        {"SQL-looking value", "sql", "'; DELETE FROM settings WHERE 1=1; --"},
        {"UTF-8 key", "ключ-名前", "value"},
        {"empty key", "", "for the empty key"},
        {"embedded NUL", "nul", "before\0after"s},
        {"percent signs", "Basic-userdata-bestScore0-playerName", "100% %s %n"},
    };
    return cases;
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsInTheStoreAndAfterReopening) {
    const std::vector<std::pair<std::string, int>> integers = {
        {"zero", 0}, {"minus one", -1}, {"largest", INT_MAX}, {"smallest", INT_MIN}, {"micros", 999999}};
    {
        // The inner scope closes this store before the file is opened again, so the reads below
        // come from a new connection and not from the one that wrote.
        auto store = SettingsStore::openAt(storePath());
        store->setBoolForKey("yes", true);
        store->setBoolForKey("no", false);
        for (const auto& [key, value] : integers) store->setIntegerForKey(key, value);
        for (const auto& c : stringCases()) store->setStringForKey(c.key, c.value);
    }
    auto store = SettingsStore::openAt(storePath());
    EXPECT_EQ(store->path(), storePath());
    // Defaults are chosen to differ from what was saved: false for a saved true, true for a saved
    // false, 12345 for integers that do not include it. A lost key therefore fails instead of
    // passing through its default.
    EXPECT_TRUE(store->getBoolForKey("yes", false));
    EXPECT_FALSE(store->getBoolForKey("no", true));
    for (const auto& [key, value] : integers) EXPECT_EQ(store->getIntegerForKey(key, 12345), value) << key;
    for (const auto& c : stringCases())
        EXPECT_EQ(store->getStringForKey(c.key, "default"), c.value) << c.what;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(SettingsStoreTest, LaterSetsReplaceEarlierOnes) {
    auto store = SettingsStore::openAt(storePath());
    store->setIntegerForKey("Basic-lastPassedLevel", 0);
    store->setIntegerForKey("Basic-lastPassedLevel", 2);
    store->setStringForKey("name", "first");
    store->setStringForKey("name", "second");
    EXPECT_EQ(store->getIntegerForKey("Basic-lastPassedLevel", -1), 2);
    EXPECT_EQ(store->getStringForKey("name"), "second");
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
    auto store = SettingsStore::openAt(storePath());
    // One unrelated key is saved first, so the lookups below miss in a store that has content.
    // With no default given, a miss reads as false, 0 or an empty string.
    store->setStringForKey("other", "x");
    EXPECT_TRUE(store->getBoolForKey("HowToPlayDialogMustBeShown", true));
    EXPECT_FALSE(store->getBoolForKey("HowToPlayDialogMustBeShown"));
    EXPECT_EQ(store->getIntegerForKey("Basic-lastPassedLevel", -1), -1);
    EXPECT_EQ(store->getIntegerForKey("Basic-lastPassedLevel"), 0);
    EXPECT_EQ(store->getStringForKey("missing", "fallback"), "fallback");
    EXPECT_EQ(store->getStringForKey("missing"), "");
}

// A value remembers its type: reading it as another type gives the default, not a conversion.
TEST_F(SettingsStoreTest, AKeyHoldingAnotherTypeReadsAsTheDefault) {
    auto store = SettingsStore::openAt(storePath());
    store->setBoolForKey("bool", true);
    // 7 and "1" would both turn into true if converted, and the saved true into 1. The defaults
    // false and -5 differ from those results, so a conversion would show.
    store->setIntegerForKey("int", 7);
    store->setStringForKey("string", "1");

    EXPECT_EQ(store->getIntegerForKey("bool", -5), -5);
    EXPECT_EQ(store->getStringForKey("bool", "d"), "d");
    EXPECT_FALSE(store->getBoolForKey("int", false));
    EXPECT_EQ(store->getStringForKey("int", "d"), "d");
    EXPECT_FALSE(store->getBoolForKey("string", false));
    EXPECT_EQ(store->getIntegerForKey("string", -5), -5);

    // A set of another type takes the key over entirely.
    store->setStringForKey("int", "now text");
    EXPECT_EQ(store->getIntegerForKey("int", -5), -5);
    EXPECT_EQ(store->getStringForKey("int"), "now text");
}

// The file lives on after the process that wrote it is killed without any chance to clean up.
class SettingsStoreKillTest : public SettingsStoreTest, public ::testing::WithParamInterface<int> {};

// Keys run from 0 to 39 and their type goes by i % 3, which makes 14 integers, 13 strings and 13
// bools.
constexpr int kKeysWritten = 40;

std::string killKey(int i) {
    return "key-" + std::to_string(i);
}

// Writes kKeysWritten keys of all three types. After each set it reports through `notices` and waits
// for a go-ahead on `goAheads` before the next one; then it waits to be killed.
[[noreturn]] void writeKeysThenWait(const std::string& path, int notices, int goAheads) {
    auto store = SettingsStore::openAt(path);
    for (int i = 0; i < kKeysWritten; ++i) {
        // The choice of type and value by i % 3 is repeated in expectKeyHolds and keyPresent; all
        // three must change together.
        switch (i % 3) {
            case 0:
                store->setIntegerForKey(killKey(i), i * 1000);
                break;
            case 1:
                store->setStringForKey(killKey(i), "välue " + std::to_string(i));
                break;
            default:
                store->setBoolForKey(killKey(i), true);
                break;
        }
        char signal = 1;
        // The byte is sent only after the set has returned, so a notice means that this key must
        // survive. If the parent's end closes, read gives 0 and the child leaves through _exit,
        // which skips the exit handlers and buffers inherited from the test program.
        if (write(notices, &signal, 1) != 1 || read(goAheads, &signal, 1) != 1) _exit(2);
    }
    // pause returns after a handled signal, so the loop keeps the process here until a signal ends
    // it.
    for (;;) pause();
}

// Recomputes what the writer saved from the index alone: key-6 holds 6000, key-7 holds "välue 7"
// and key-8 holds true.
void expectKeyHolds(const SettingsStore& store, int i) {
    switch (i % 3) {
        case 0:
            EXPECT_EQ(store.getIntegerForKey(killKey(i), -1), i * 1000) << i;
            break;
        case 1:
            EXPECT_EQ(store.getStringForKey(killKey(i)), "välue " + std::to_string(i)) << i;
            break;
        default:
            EXPECT_TRUE(store.getBoolForKey(killKey(i), false)) << i;
            break;
    }
}

// Tells a missing key by its default, which works because the writer saves no such value: i * 1000
// is not -1, the strings are not empty and the bools are all true.
bool keyPresent(const SettingsStore& store, int i) {
    switch (i % 3) {
        case 0:
            return store.getIntegerForKey(killKey(i), -1) != -1;
        case 1:
            return !store.getStringForKey(killKey(i)).empty();
        default:
            return store.getBoolForKey(killKey(i), false);
    }
}

// With killAfter 20 the parent reads the notices for keys 0 to 19 and sends 20 go-aheads. The last
// one lets key 20 start, but the child then blocks for a go-ahead that does not come, so key 21
// cannot be begun. Hence 0 to 19 must be there, 20 may be, and 21 to 39 must not.
TEST_P(SettingsStoreKillTest, EverySetThatReturnedSurvivesAKill) {
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
    const int killAfter = GetParam();
    int notices[2], goAheads[2];
    ASSERT_EQ(pipe(notices), 0);
    ASSERT_EQ(pipe(goAheads), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child gives up the ends it does not use. If it kept the writing end of goAheads, its
        // own read could not see the end of the pipe when the parent goes away.
        close(notices[0]);
        close(goAheads[1]);
        writeKeysThenWait(storePath(), notices[1], goAheads[0]);
    }
    // Without this close the parent would itself hold a writing end of notices, and the read below
    // would wait forever if the child died early.
    close(notices[1]);
    close(goAheads[0]);
    int noticed = 0;
    char signal = 1;
    while (noticed < killAfter && read(notices[0], &signal, 1) == 1) {
        ++noticed;
        // The last go-ahead lets the next set start, so the kill usually lands in the middle of it.
        if (write(goAheads[1], &signal, 1) != 1) break;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that it no longer has the file open when the store
    // is opened below.
    waitpid(child, &status, 0);
    close(notices[0]);
    close(goAheads[1]);
    // The asserts come after the kill, the wait and the closes, because a failed assert returns at
    // once and would otherwise leave the child running.
    ASSERT_EQ(noticed, killAfter) << "the writer stopped early";
    // Proves that the writer was stopped by the kill and did not leave by itself through _exit(2).
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = SettingsStore::openAt(storePath());
    EXPECT_EQ(store->path(), storePath());
    for (int i = 0; i < killAfter; ++i) expectKeyHolds(*store, i);
    // The set in flight when the kill came is either wholly there or absent; none after it was begun.
    if (killAfter < kKeysWritten && keyPresent(*store, killAfter)) expectKeyHolds(*store, killAfter);
    for (int i = killAfter + 1; i < kKeysWritten; ++i) EXPECT_FALSE(keyPresent(*store, i)) << i;
    // The log left behind by a kill is a normal state, not damage: the file must be reopened in
    // place.
    EXPECT_FALSE(fs::exists(storePath() + ".damaged-1"));
}

// Kills after the first set, after 20 and after all 40. In the last case no set is in flight, as
// the child has only pause left.
INSTANTIATE_TEST_SUITE_P(KillPoints, SettingsStoreKillTest,
                         ::testing::Values(1, kKeysWritten / 2, kKeysWritten));

// --- damaged and foreign files ---

void makeSqliteFile(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A failed assert returns from this helper only, not from the test that called it.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store of ours big enough to span many pages, with a page in the middle overwritten.
void makeStoreWithDamagedPages(const std::string& path) {
    {
        auto store = SettingsStore::openAt(path);
        for (int i = 0; i < 300; ++i)
            store->setStringForKey("k" + std::to_string(i), std::string(200, char('a' + i % 26)));
        // Moves the values from the log into the main file. Otherwise intact pages in the log
        // could stand in for the ones overwritten below.
        store->flush();
    }
    std::string bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 4096u * 4);
    // Overwrites bytes 8192 to 12287. The first block, with the database header, stays intact, so
    // the file still looks like a database at its start.
    for (size_t i = 4096 * 2; i < 4096 * 3; ++i) bytes[i] = char(0x5A);
    writeBytes(path, bytes);
}

// Another program's database in WAL mode whose last writes are still in its log, as a kill leaves it.
void makeForeignFileWithItsLog(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection would normally fold the log into the main file and delete it;
    // this setting leaves it in place.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; CREATE TABLE contacts(name TEXT);"
                           "INSERT INTO contacts VALUES('in the log only');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

struct DamagedCase {
    const char* what;
    void (*make)(const std::string& path);
};

const DamagedCase kDamagedCases[] = {
    {"text file", [](const std::string& p) { writeBytes(p, "this is not a database at all\n"); }},
    {"random bytes",
     [](const std::string& p) {
         std::string bytes(8192, '\0');
         // A fixed formula, so the bytes are the same on every run: the first is 13, the second
         // 7932 & 0xff = 252.
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + 13) & 0xff);
         writeBytes(p, bytes);
     }},
    {"database header then junk",
     [](const std::string& p) { writeBytes(p, "SQLite format 3\0"s + std::string(4080, '\x7f')); }},
    {"another program's database",
     [](const std::string& p) {
         makeSqliteFile(p, "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x');");
     }},
    {"a settings table of another shape",
     [](const std::string& p) { makeSqliteFile(p, "CREATE TABLE settings(id INTEGER, blob BLOB);"); }},
    {"another program's marked database",
     [](const std::string& p) {
         // Has a settings table with key, kind and value columns, yet must still be refused:
         // matching column names do not make a file ours.
         makeSqliteFile(p, "PRAGMA application_id = 1234; CREATE TABLE settings(key, kind, value);");
     }},
    {"a settings view instead of a table",
     [](const std::string& p) {
         // The view offers a row for k5, the key the test reads, so a store that accepted the view
         // would return "v".
         makeSqliteFile(p, "CREATE VIEW settings AS SELECT 'k5' AS key, 'string' AS kind, 'v' AS value;");
     }},
    {"damaged pages", makeStoreWithDamagedPages},
    {"another program's database with its log", makeForeignFileWithItsLog},
};

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAnEmptyStoreStarts) {
    GetParam().make(storePath());
    // Both files are read before openAt, which moves them to other names.
    const std::string original = readBytes(storePath());
    const bool withLog = fs::exists(storePath() + "-wal");
    const std::string originalLog = withLog ? readBytes(storePath() + "-wal") : "";
    // Making the damaged-pages case opens a store itself; only what the openAt below logs should
    // count.
    m_log.clear();

    auto store = SettingsStore::openAt(storePath());
    ASSERT_EQ(store->path(), storePath());
    // Two cases contain this key: the damaged store has 200 times 'f' under k5, the view has "v".
    // Getting the default shows that nothing was carried over.
    EXPECT_EQ(store->getStringForKey("k5", "empty"), "empty");
    EXPECT_EQ(readBytes(storePath() + ".damaged-1"), original) << "the damaged file must be kept as it was";
    // Closing the refused connection must not fold the log into the file kept, nor delete the log.
    if (withLog) {
        EXPECT_TRUE(readBytes(storePath() + ".damaged-1-wal") == originalLog) << "the log kept differs";
    }
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find(".damaged-1"), std::string::npos) << m_log[0];
    EXPECT_EQ(m_log[0].find('\n'), std::string::npos) << "one line: " << m_log[0];

    store->setIntegerForKey("fresh", 3);
    store.reset();
    EXPECT_EQ(SettingsStore::openAt(storePath())->getIntegerForKey("fresh"), 3);
    EXPECT_EQ(m_log.size(), 1u) << "the new store opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& caseInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so "text file" becomes "textfile". Two
                             // descriptions must not differ in spaces or punctuation alone.
                             std::string name;
                             for (const char* c = caseInfo.param.what; *c; ++c)
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    writeBytes(storePath(), "first damaged");
    SettingsStore::openAt(storePath()).reset();
    // The first open left a new, good store at this path; it makes way for the second damaged
    // file. As .damaged-1 is taken by then, the second one goes to .damaged-2.
    fs::remove(storePath());
    writeBytes(storePath(), "second damaged");
    SettingsStore::openAt(storePath()).reset();
    EXPECT_EQ(readBytes(storePath() + ".damaged-1"), "first damaged");
    EXPECT_EQ(readBytes(storePath() + ".damaged-2"), "second damaged");
}

TEST_F(SettingsStoreTest, AnEmptyFileIsANewStoreAndIsKept) {
    // SQLite takes a file of zero length for a new database, so there is nothing to move aside or
    // log.
    writeBytes(storePath(), "");
    auto store = SettingsStore::openAt(storePath());
    store->setBoolForKey("b", true);
    EXPECT_TRUE(store->getBoolForKey("b"));
    EXPECT_FALSE(fs::exists(storePath() + ".damaged-1"));
    EXPECT_TRUE(m_log.empty());
}

// A path that cannot hold a database is not "damaged": nothing is moved, the run goes on in memory.
TEST_F(SettingsStoreTest, AnUnopenableFileLeavesItAloneAndKeepsValuesInMemory) {
    fs::create_directory(storePath());
    auto store = SettingsStore::openAt(storePath());
    // An empty path is how the store tells that it has no file behind it.
    EXPECT_EQ(store->path(), "");
    store->setStringForKey("name", "Ann");
    EXPECT_EQ(store->getStringForKey("name"), "Ann");
    EXPECT_TRUE(fs::is_directory(storePath()));
    EXPECT_FALSE(fs::exists(storePath() + ".damaged-1"));
    EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(SettingsStoreTest, FlushFoldsTheLogIntoTheMainFile) {
    auto store = SettingsStore::openAt(storePath());
    for (int i = 0; i < 20; ++i) store->setIntegerForKey("k" + std::to_string(i), i);
    ASSERT_GT(fs::file_size(storePath() + "-wal"), 0u);
    store->flush();
    // The log file remains but is cut to zero length; file_size would throw if it were gone.
    EXPECT_EQ(fs::file_size(storePath() + "-wal"), 0u);
    EXPECT_EQ(store->getIntegerForKey("k19"), 19);
}

TEST_F(SettingsStoreTest, TheSharedStoreLivesInTheUserDataFolderAndFollowsIt) {
    const fs::path second = m_folder / "second";
    fs::create_directory(second);
    eng::FileUtils::setUserDataDirectory(m_folder.string());
    EXPECT_EQ(SettingsStore::instance().path(), storePath());
    SettingsStore::instance().setIntegerForKey("where", 1);
    EXPECT_EQ(&SettingsStore::instance(), &SettingsStore::instance());

    // The trailing slash must not show up doubled in the store's path. instance() is called afresh
    // after each change of folder, because the store it gives follows the folder.
    eng::FileUtils::setUserDataDirectory(second.string() + "/");
    EXPECT_EQ(SettingsStore::instance().path(), (second / "settings.db").string());
    EXPECT_EQ(SettingsStore::instance().getIntegerForKey("where", -1), -1);

    eng::FileUtils::setUserDataDirectory(m_folder.string());
    EXPECT_EQ(SettingsStore::instance().getIntegerForKey("where", -1), 1);
    SettingsStore::resetInstance();
    EXPECT_EQ(SettingsStore::instance().getIntegerForKey("where", -1), 1) << "reopened after a reset";
}

TEST_F(SettingsStoreTest, WithoutAUserDataFolderTheSharedStoreStaysInMemory) {
    const fs::path startFolder = fs::current_path();
    // Starting from the empty test folder makes a file written to the current folder by mistake
    // visible to the is_empty check.
    fs::current_path(m_folder);
    eng::FileUtils::setUserDataDirectory("");
    SettingsStore::resetInstance();
    SettingsStore::instance().setIntegerForKey("Basic-lastPassedLevel", 1);
    EXPECT_EQ(SettingsStore::instance().getIntegerForKey("Basic-lastPassedLevel", -1), 1);
    EXPECT_EQ(SettingsStore::instance().path(), "");
    EXPECT_TRUE(fs::is_empty(m_folder)) << "nothing is written where the program was started";
    EXPECT_EQ(m_log.size(), 1u);
    // The current folder belongs to the whole process, so it is put back for later tests. The
    // checks above are EXPECTs, which do not return early and so do not skip this line.
    fs::current_path(startFolder);
}

}  // namespace
