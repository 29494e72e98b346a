// The server's records, on SQLite and on PostgreSQL: one per player and board, replaced only by a faster
// run, ranked, kept across a restart; and the verifier's reading of the game program's answer, and its
// time budget.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

#include "common/TemporaryFolder.h"
#include "server/DeviceToken.h"
#include "server/ReplayVerifier.h"
#include "server/RunStore.h"
#include "server/server_databases.h"

namespace {

online::VerifiedRun run(const std::string& player, int64_t steps, const std::string& course = "Basic",
                        int level = 0) {
    return {course, level,
            player, online::tokenDigest(player + std::string(32, 't')),
            steps,  "replay of " + player,
            "",     ""};
}

class RunStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!m_database.available()) GTEST_SKIP() << "no PostgreSQL cluster (scripts/test --online)";
        ASSERT_FALSE(m_database.location().empty());
        reopen();
    }
    void reopen() {
        m_store.reset();
        std::string error;
        m_store = online::RunStore::open(m_database.location(), &error);
        ASSERT_TRUE(m_store) << error;
    }
    TestDatabase m_database{GetParam()};
    std::unique_ptr<online::RunStore> m_store;
};

INSTANTIATE_TEST_SUITE_P(Stores, RunStoreTest, testDatabaseKinds(), testDatabaseName);

TEST_P(RunStoreTest, ListsFastestFirstWithEarlierRecordsFirstAmongEqualTimes) {
    ASSERT_TRUE(m_store->record(run("bravo", 2000), 1));
    ASSERT_TRUE(m_store->record(run("alpha", 1900), 2));
    ASSERT_TRUE(m_store->record(run("charlie", 2000), 3));
    ASSERT_TRUE(m_store->record(run("other board", 100, "Basic", 1), 4));
    const auto rows = m_store->board("Basic", 0, 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "alpha");
    EXPECT_EQ(rows[1].name, "bravo");
    EXPECT_EQ(rows[2].name, "charlie");
    EXPECT_EQ(rows[2].rank, 3);
    EXPECT_EQ(m_store->board("Basic", 0, 2).size(), 2u);
    EXPECT_TRUE(m_store->board("Triangle", 0, 10).empty());
}

TEST_P(RunStoreTest, APlayersOwnRecordIsReplacedOnlyByAFasterRun) {
    const auto first = m_store->record(run("alpha", 2000), 1);
    ASSERT_TRUE(first && first->improved);
    const auto slower = m_store->record(run("alpha", 2100), 2);
    ASSERT_TRUE(slower);
    EXPECT_FALSE(slower->improved);
    EXPECT_EQ(slower->timeSteps, 2000);
    EXPECT_EQ(slower->id, first->id);
    auto faster = run("alpha", 1800);
    faster.name = "Alpha";
    const auto better = m_store->record(faster, 3);
    ASSERT_TRUE(better && better->improved);
    const auto rows = m_store->board("Basic", 0, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Alpha");
    EXPECT_EQ(rows[0].timeSteps, 1800);
    EXPECT_EQ(m_store->replay(rows[0].id), "replay of alpha");
}

TEST_P(RunStoreTest, RanksAndRecordsOutliveARestart) {
    ASSERT_TRUE(m_store->record(run("alpha", 1900), 1));
    ASSERT_TRUE(m_store->record(run("bravo", 2000), 2));
    reopen();
    const auto own = m_store->ownRecord("Basic", 0, online::tokenDigest("bravo" + std::string(32, 't')));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->rank, 2);
    EXPECT_EQ(own->name, "bravo");
    EXPECT_FALSE(m_store->ownRecord("Basic", 0, online::tokenDigest("nobody")));
    EXPECT_FALSE(m_store->replay(12345));
}

TEST_P(RunStoreTest, OutsideTextIsOnlyEverABoundValue) {
    auto sly = run("x'); DROP TABLE runs; --", 1500, "Basic' OR '1'='1");
    ASSERT_TRUE(m_store->record(sly, 1));
    ASSERT_TRUE(m_store->record(run("alpha", 1900), 2));
    EXPECT_EQ(m_store->board("Basic", 0, 10).size(), 1u);
    ASSERT_EQ(m_store->board("Basic' OR '1'='1", 0, 10).size(), 1u);
    EXPECT_EQ(m_store->board("Basic' OR '1'='1", 0, 10)[0].name, "x'); DROP TABLE runs; --");
}

TEST_P(RunStoreTest, AReplayComesBackByteForByte) {
    auto binary = run("alpha", 1900);
    for (int byte = 0; byte < 256; ++byte) binary.replay += static_cast<char>(byte);
    binary.replay += std::string(3, '\0');
    const auto outcome = m_store->record(binary, 1);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(m_store->replay(outcome->id), binary.replay);
}

TEST_P(RunStoreTest, KeepsAPlayersCourseByItsHashWithTheRunsOnIt) {
    auto first = run("alpha", 1900, "00000000000000ab");
    first.courseMap = "<map>first</map>";
    first.courseName = "My course";
    ASSERT_TRUE(m_store->record(first, 1));
    auto second = run("bravo", 1800, "00000000000000ab");
    second.courseMap = "<map>sent again</map>";
    second.courseName = "My course";
    ASSERT_TRUE(m_store->record(second, 2)) << "a course already kept is no failure";
    EXPECT_EQ(m_store->courseMap("00000000000000ab"), "<map>first</map>");
    EXPECT_EQ(m_store->board("00000000000000ab", 0, 10).size(), 2u);
    EXPECT_FALSE(m_store->courseMap("00000000000000ac"));
    EXPECT_FALSE(m_store->courseMap("Basic")) << "a shipped course's runs keep no map";
}

// Processes sharing one database: each has its own connection, and their writes interleave.
TEST_P(RunStoreTest, StoresSharingADatabaseKeepEachPlayersFastestRun) {
    std::string error;
    auto other = online::RunStore::open(m_database.location(), &error);
    ASSERT_TRUE(other) << error;
    constexpr int kPlayers = 6, kRuns = 20;
    const auto sail = [](online::RunStore* store, int parity) {
        for (int i = 0; i < kRuns; ++i) {
            for (int player = 0; player < kPlayers; ++player) {
                const int64_t steps = 3000 - 10 * i - parity * 5 + player;
                EXPECT_TRUE(store->record(run("p" + std::to_string(player), steps), i));
            }
        }
    };
    std::thread first(sail, m_store.get(), 0);
    std::thread second(sail, other.get(), 1);
    first.join();
    second.join();
    const auto rows = m_store->board("Basic", 0, 100);
    ASSERT_EQ(rows.size(), size_t{kPlayers});
    for (int player = 0; player < kPlayers; ++player) {
        EXPECT_EQ(rows[player].name, "p" + std::to_string(player));
        EXPECT_EQ(rows[player].timeSteps, 3000 - 10 * (kRuns - 1) - 5 + player);
    }
}

TEST(RunStore, AFolderThatCannotHoldTheFileIsSaidNotCrashedOn) {
    std::string error;
    EXPECT_FALSE(online::RunStore::open("/nonexistent-folder/runs.db", &error));
    EXPECT_NE(error.find("/nonexistent-folder/runs.db"), std::string::npos) << error;
}

// The password of a database is a secret: no message of the server names it.
TEST(PostgreSQLStore, AConnectionThatFailsIsSaidWithoutItsPassword) {
    const char* cluster = std::getenv("BRISAVEL_TEST_POSTGRES");
    if (!cluster) GTEST_SKIP() << "no PostgreSQL cluster (scripts/test --online)";
    const std::string password = "Wrong-Secret-81";
    const std::string url =
        std::regex_replace(cluster, std::regex("^(postgresql://[^:]*):[^@]*@"), "$1:" + password + "@");
    std::string error;
    EXPECT_FALSE(online::RunStore::open(url + "/postgres", &error));
    EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
    EXPECT_EQ(error.find(password), std::string::npos) << error;
}

TEST(PostgresDatabase, ShowsALocationWithoutItsPassword) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://brisavel:s3cr%40t@db.example:5432/runs",
         "postgresql://brisavel:***@db.example:5432/runs"},
        {"postgres://u:p@h/d?sslmode=require", "postgres://u:***@h/d?sslmode=require"},
        {"postgresql://h/d?user=u&password=s3cret&sslmode=require",
         "postgresql://h/d?user=u&password=***&sslmode=require"},
        {"postgresql://u@h/d", "postgresql://u@h/d"},
        {"host=h password=s3cret dbname=d", "host=h password=*** dbname=d"},
    };
    for (const auto& [location, shown] : cases)
        EXPECT_EQ(online::PostgresDatabase::redacted(location), shown);
    EXPECT_TRUE(online::PostgresDatabase::names("postgresql://h/d"));
    EXPECT_FALSE(online::PostgresDatabase::names("data/runs.db"));
}

struct VerdictCase {
    int exitStatus;
    bool playersCourse;
    std::string output;
    bool verified;
    const char* reasonPart;
};

TEST(ReadVerdict, ListsOnlyASuccessSailedAsClaimed) {
    const char* good =
        R"(replay-verdict {"matches":true,"status":"success","course":"Basic","level":1,"time_steps":1965})";
    const VerdictCase cases[] = {
        {0, false, good, true, ""},
        {0, false, std::string("noise\n") + good + "\n", true, ""},
        {1, false,
         R"(replay-verdict {"matches":false,"reason":"step 412 differs","course":"Basic","level":1,"time_steps":1965,"status":"success"})",
         false, "step 412 differs"},
        {1, false, good, false, "does not sail"},
        // A player's course lacks its pictures on the server: the program fails its exit status for them.
        {1, true, good, true, ""},
        {2, true, good, false, "does not sail"},
        {1, true,
         R"(replay-verdict {"matches":false,"reason":"step 412 differs","course":"Mine","level":1,"time_steps":1965,"status":"success"})",
         false, "step 412 differs"},
        {0, false,
         R"(replay-verdict {"matches":true,"status":"timeout","course":"Basic","level":1,"time_steps":4001})",
         false, "success"},
        {0, false, R"(replay-verdict {"matches":true,"status":"success","level":1,"time_steps":1965})", false,
         "course"},
        {0, false,
         R"(replay-verdict {"matches":"yes","status":"success","course":"Basic","level":1,"time_steps":1965})",
         false, "does not sail"},
        {0, false,
         R"(replay-verdict {"matches":true,"status":"success","course":"Mine","course_hash":"12ab","level":1,"time_steps":1965})",
         false, "course"},
        {0, false, "replay-verdict {broken", false, "could not be read"},
        {0, false, "", false, "could not be read"},
    };
    for (const auto& c : cases) {
        const auto verdict = online::ProgramVerifier::readVerdict(c.exitStatus, c.output, c.playersCourse);
        EXPECT_EQ(verdict.verified, c.verified) << c.output;
        EXPECT_NE(verdict.reason.find(c.reasonPart), std::string::npos) << verdict.reason;
    }
    const auto verdict = online::ProgramVerifier::readVerdict(0, good, false);
    EXPECT_EQ(verdict.course, "Basic");
    EXPECT_EQ(verdict.courseHash, "");
    const auto onACourseOfTheirOwn = online::ProgramVerifier::readVerdict(
        0,
        R"(replay-verdict {"matches":true,"status":"success","course":"Mine","course_hash":"0123456789abcdef","level":1,"time_steps":1965})",
        true);
    EXPECT_TRUE(onACourseOfTheirOwn.verified) << onACourseOfTheirOwn.reason;
    EXPECT_EQ(onACourseOfTheirOwn.courseHash, "0123456789abcdef");
    EXPECT_EQ(verdict.level, 1);
    EXPECT_EQ(verdict.timeSteps, 1965);
}

// A stand-in for the game's program, so that the budget and the clean-up can be seen.
std::string script(const TemporaryFolder& folder, const std::string& body) {
    const std::string path = folder.file("program");
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(ProgramVerifier, RunsTheProgramOnTheReplayWithinItsBudgetAndLeavesNothingBehind) {
    TemporaryFolder folder("brisavel-server");
    ASSERT_TRUE(folder.made());
    const std::string work = folder.file("work");
    ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
    // The program is given the replay's file and a data folder of its own.
    const std::string echoes =
        script(folder,
               "[ \"$1\" = --replay ] && [ -d \"$4\" ] || exit 3\n"
               "printf 'replay-verdict {\"matches\":true,\"status\":\"success\",\"course\":\"%s\","
               "\"level\":0,\"time_steps\":7}\\n' \"$(cat \"$2\")\"");
    online::ProgramVerifier verifier(echoes, work, 10);
    const auto verdict = verifier.verify("Triangle", "");
    EXPECT_TRUE(verdict.verified) << verdict.reason;
    EXPECT_EQ(verdict.course, "Triangle");
    EXPECT_TRUE(std::filesystem::is_empty(work));

    online::ProgramVerifier slow(script(folder, "exec sleep 30"), work, 1);
    const auto late = slow.verify("Basic", "");
    EXPECT_FALSE(late.verified);
    EXPECT_NE(late.reason.find("longer"), std::string::npos) << late.reason;
    EXPECT_TRUE(std::filesystem::is_empty(work));

    online::ProgramVerifier missing(folder.file("no-such-program"), work, 1);
    EXPECT_FALSE(missing.verify("Basic", "").verified);
}

// A player's course: checked first (the game's --check-course), then the replay sailed on it (--race).
TEST(ProgramVerifier, ChecksAPlayersCourseBeforeSailingTheReplayOnIt) {
    TemporaryFolder folder("brisavel-server");
    ASSERT_TRUE(folder.made());
    const std::string work = folder.file("work");
    ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
    const std::string program =
        script(folder,
               "if [ \"$1\" = --check-course ]; then\n"
               "  grep -q blocked \"$2\" || exit 0\n"
               "  echo \"$2: note: the arrival line is narrow\"; echo \"$2: buoy 3 lies on land\"; exit 1\n"
               "fi\n"
               "[ \"$1\" = --replay ] && [ \"$5\" = --race ] && [ -f \"$6\" ] || exit 3\n"
               "if grep -q edited \"$6\"; then\n"
               "  printf 'replay-verdict {\"matches\":false,\"reason\":\"%s is not the course\"}\\n' \"$6\"; "
               "exit 1\n"
               "fi\n"
               "printf 'replay-verdict {\"matches\":true,\"status\":\"success\",\"course\":\"Mine\","
               "\"course_hash\":\"%s\",\"level\":0,\"time_steps\":7}\\n' \"$(head -c 16 \"$6\")\"");
    online::ProgramVerifier verifier(program, work, 10);
    const auto sailed = verifier.verify("replay", "0123456789abcdef<map/>");
    EXPECT_TRUE(sailed.verified) << sailed.reason;
    EXPECT_EQ(sailed.courseHash, "0123456789abcdef");
    const auto blocked = verifier.verify("replay", "0123456789abcdef<map>blocked</map>");
    EXPECT_FALSE(blocked.verified);
    EXPECT_EQ(blocked.reason, "the course cannot be raced: buoy 3 lies on land");
    const auto edited = verifier.verify("replay", "0123456789abcdef<map>edited</map>");
    EXPECT_EQ(edited.reason, "the course file is not the course") << "the server's folders are its own";
    EXPECT_TRUE(std::filesystem::is_empty(work));
}

}  // namespace
