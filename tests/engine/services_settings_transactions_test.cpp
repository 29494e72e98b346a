// Transactions of the settings store: a batch of values and records is stored whole or not at all,
// whether it is abandoned, a write in it fails, or the process is killed before the commit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/WebSkip.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

constexpr int kBatch = 40;

class SettingsTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line.text); });
    }
    void TearDown() override { eng::setLogSink(nullptr); }
    std::string storePath() const { return (m_folder / "settings.db").string(); }

    // Writes generation `g` of a batch: kBatch values of three types and a record.
    static void writeBatch(SettingsStore& store, int g) {
        for (int i = 0; i < kBatch; ++i) {
            const std::string key = "k" + std::to_string(i);
            switch (i % 3) {
                case 0:
                    store.setIntegerForKey(key, g * 1000 + i);
                    break;
                case 1:
                    store.setStringForKey(key, "g" + std::to_string(g));
                    break;
                default:
                    store.setBoolForKey(key, g % 2 == 1);
                    break;
            }
        }
        store.setBlob("records", "r", std::string(3, char('a' + g)));
    }
    // The generation the whole batch holds, or -1 when its values are of mixed generations.
    static int generationOf(const SettingsStore& store) {
        const int g = store.getIntegerForKey("k0", 0) / 1000;
        for (int i = 0; i < kBatch; ++i) {
            const std::string key = "k" + std::to_string(i);
            const bool holds = i % 3 == 0   ? store.getIntegerForKey(key, -1) == g * 1000 + i
                               : i % 3 == 1 ? store.getStringForKey(key) == "g" + std::to_string(g)
                                            : store.getBoolForKey(key, g % 2 == 0) == (g % 2 == 1);
            if (!holds) return -1;
        }
        return store.getBlob("records", "r") == std::string(3, char('a' + g)) ? g : -1;
    }

    TemporaryFolder m_temporary{"brisavel-batch"};
    const fs::path m_folder = m_temporary.folder();
    std::vector<std::string> m_log;
};

TEST_F(SettingsTransactionTest, ACommittedBatchIsThereWholeAfterReopening) {
    auto store = SettingsStore::openAt(storePath());
    EXPECT_TRUE(store->transaction([&] {
        writeBatch(*store, 1);
        // Reads inside see the writes made so far.
        return store->getIntegerForKey("k0") == 1000;
    }));
    store.reset();
    store = SettingsStore::openAt(storePath());
    EXPECT_EQ(generationOf(*store), 1);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SettingsTransactionTest, AnAbandonedOrFailedBatchLeavesEveryValueAsItWas) {
    const struct {
        const char* what;
        bool (*writes)(SettingsStore&);
        size_t logLines;
    } cases[] = {
        {"abandoned by its writer",
         [](SettingsStore& s) {
             writeBatch(s, 2);
             return false;
         },
         0},
        {"a record refused halfway (one log line for the batch)",
         [](SettingsStore& s) {
             for (int i = 0; i < kBatch / 2; ++i) s.setIntegerForKey("k" + std::to_string(i), 7);
             s.setBlob("not a table name", "r", "x");
             writeBatch(s, 2);  // skipped once the batch has failed
             return true;
         },
         1},
        {"a nested batch that is abandoned takes the outer one with it",
         [](SettingsStore& s) {
             writeBatch(s, 2);
             return s.transaction([] { return false; });
         },
         0},
    };
    for (const auto& c : cases) {
        auto store = SettingsStore::openAt(storePath());
        ASSERT_TRUE(store->transaction([&] {
            writeBatch(*store, 1);
            return true;
        }));
        m_log.clear();
        EXPECT_FALSE(store->transaction([&] { return c.writes(*store); })) << c.what;
        EXPECT_EQ(generationOf(*store), 1) << c.what;
        EXPECT_EQ(m_log.size(), c.logLines) << c.what;
        store.reset();
        EXPECT_EQ(generationOf(*SettingsStore::openAt(storePath())), 1) << c.what << ", reopened";
    }
}

TEST_F(SettingsTransactionTest, ANestedBatchJoinsTheOuterOne) {
    auto store = SettingsStore::openAt(storePath());
    EXPECT_TRUE(store->transaction([&] {
        store->setIntegerForKey("outer", 1);
        return store->transaction([&] {
            store->setIntegerForKey("inner", 2);
            return true;
        });
    }));
    store.reset();
    store = SettingsStore::openAt(storePath());
    EXPECT_EQ(store->getIntegerForKey("outer"), 1);
    EXPECT_EQ(store->getIntegerForKey("inner"), 2);
}

TEST_F(SettingsTransactionTest, AStoreInMemoryKeepsTheBatchButSaysItIsNotStored) {
    fs::create_directory(storePath());  // a folder where the file should be: the store falls back to memory
    auto store = SettingsStore::openAt(storePath());
    ASSERT_FALSE(store->isDurable());
    m_log.clear();
    for (const int g : {3, 4}) {
        EXPECT_FALSE(store->transaction([&] {
            writeBatch(*store, g);
            return true;
        }));
        EXPECT_EQ(generationOf(*store), g);
    }
    EXPECT_EQ(m_log.size(), 1u) << "the first transaction says it, once for the run";
}

// Background transactions run in order on a connection of their own; closing the store waits for
// them, so one asked for just before the end is not lost.
TEST_F(SettingsTransactionTest, BackgroundBatchesRunInOrderAndClosingTheStoreWaitsForThem) {
    auto store = SettingsStore::openAt(storePath());
    std::vector<std::shared_ptr<const SettingsStore::BackgroundResult>> results;
    for (int g = 1; g <= 5; ++g) {
        results.push_back(store->transactionInBackground([g](SettingsStore& s) {
            writeBatch(s, g);
            return true;
        }));
    }
    results.push_back(store->transactionInBackground([](SettingsStore& s) {
        s.setIntegerForKey("abandoned", 1);
        return false;
    }));
    store.reset();
    for (size_t i = 0; i + 1 < results.size(); ++i) {
        EXPECT_TRUE(results[i]->finished() && results[i]->stored()) << i;
    }
    EXPECT_TRUE(results.back()->finished());
    EXPECT_FALSE(results.back()->stored());
    store = SettingsStore::openAt(storePath());
    EXPECT_EQ(generationOf(*store), 5);
    EXPECT_EQ(store->getIntegerForKey("abandoned", -1), -1);

    // Waiting makes what was written in the background readable on the store's own connection.
    auto result = store->transactionInBackground([](SettingsStore& s) {
        writeBatch(s, 6);
        return true;
    });
    store->waitForBackgroundTransactions();
    EXPECT_TRUE(result->stored());
    EXPECT_EQ(generationOf(*store), 6);
}

TEST_F(SettingsTransactionTest, AStoreInMemoryRunsABackgroundBatchAtOnceAndSaysItIsNotStored) {
    fs::create_directory(storePath());
    auto store = SettingsStore::openAt(storePath());
    auto result = store->transactionInBackground([](SettingsStore& s) {
        writeBatch(s, 2);
        return true;
    });
    EXPECT_TRUE(result->finished());
    EXPECT_FALSE(result->stored());
    EXPECT_EQ(generationOf(*store), 2);
}

// A second store on the same file (another instance of the game) waits for the transaction's end and
// then sees all of it: a read-merge-write inside one cannot interleave with another's.
TEST_F(SettingsTransactionTest, ASecondProcessSeesTheBatchWholeOrNotAtAll) {
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
    auto store = SettingsStore::openAt(storePath());
    ASSERT_TRUE(store->transaction([&] {
        writeBatch(*store, 1);
        return true;
    }));
    int ready[2], read1[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(read1), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opens the file while the parent holds the write lock, reads, then writes its own batch.
        close(ready[1]);
        close(read1[0]);
        char go = 0;
        if (read(ready[0], &go, 1) != 1) _exit(3);
        auto other = SettingsStore::openAt(storePath());
        const int seen = generationOf(*other);
        if (write(read1[1], &go, 1) != 1) _exit(3);
        const bool wrote = other->transaction([&] {
            const int now = generationOf(*other);
            writeBatch(*other, now + 1);
            return now == 2;
        });
        _exit(seen == 1 && wrote ? 0 : 4);
    }
    close(ready[0]);
    close(read1[1]);
    EXPECT_TRUE(store->transaction([&] {
        writeBatch(*store, 2);
        char go = 1;
        EXPECT_EQ(write(ready[1], &go, 1), 1);
        // The child has read the committed generation 1; its own batch waits for this commit.
        EXPECT_EQ(read(read1[0], &go, 1), 1);
        return true;
    }));
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[1]);
    close(read1[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(generationOf(*store), 3);
}

// Killed with the batch written but not committed, a writer leaves the previous batch whole.
TEST_F(SettingsTransactionTest, AKillBeforeTheCommitLeavesThePreviousBatchWhole) {
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
    for (int written : {1, kBatch / 2, kBatch}) {
        {
            auto store = SettingsStore::openAt(storePath());
            ASSERT_TRUE(store->transaction([&] {
                writeBatch(*store, 1);
                return true;
            }));
        }
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            auto store = SettingsStore::openAt(storePath());
            store->transaction([&] {
                for (int i = 0; i < written; ++i) store->setIntegerForKey("k" + std::to_string(i), 2000 + i);
                char signal = 1;
                if (write(done[1], &signal, 1) != 1) _exit(3);
                pause();
                return true;
            });
            _exit(0);
        }
        close(done[1]);
        char signal = 0;
        EXPECT_EQ(read(done[0], &signal, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(generationOf(*SettingsStore::openAt(storePath())), 1) << written << " values written";
    }
}

}  // namespace
