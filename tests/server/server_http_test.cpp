// The leaderboard over real HTTP on 127.0.0.1, on SQLite and on PostgreSQL: a submission is listed only once
// verified, its replay can be fetched, a player replaces only their own record, and every refusal answers as
// it should.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "common/TemporaryFolder.h"
#include "server/Base64.h"
#include "server/LeaderboardServer.h"
#include "server/server_databases.h"

namespace {

using Json = nlohmann::json;

// Reads a replay that is only its claim ("COURSE LEVEL STEPS", or "forged"), and can be held back to
// fill the queue. A player's course is raced when its map begins with a content hash.
class ClaimVerifier : public online::ReplayVerifier {
public:
    // Stands in for sailing the replay, so a case chooses its result by the text it submits. The
    // gate comes first: while it is closed the calling worker stays blocked here and no verdict is
    // reached, for good claims and bad ones alike.
    online::Verdict verify(const std::string& replay, const std::string& map) override {
        m_gate.wait();
        online::Verdict verdict;
        char course[32] = {};
        int level = 0;
        long long steps = 0;
        // An empty map means a shipped course. Any other must start with a well-formed hash in its
        // first 16 characters; "<map>no buoys</map>" does not and is refused before its claim is
        // read.
        if (!map.empty() && !online::wellFormedCourseHash(map.substr(0, 16))) {
            // %31s leaves room for the terminator in course[32] and stops at a space, so a claim's
            // course is one word. "forged" fills only one of the three fields and falls through to
            // the refusal.
            verdict.reason = "the course cannot be raced: no buoys";
        } else if (std::sscanf(replay.c_str(), "%31s %d %lld", course, &level, &steps) == 3) {
            // Without a map the hash is empty. With "0123456789abcdef<map>..." it is
            // "0123456789abcdef", which is the course the server's answer then names.
            verdict = {true, "", course, map.substr(0, map.empty() ? 0 : 16), level, steps};
        } else {
            verdict.reason = "the replay does not sail to the result it claims";
        }
        return verdict;
    }
    // Call it before the first submission, since verify() reads m_gate without a lock. It works
    // once per verifier: a promise gives out its future a single time and throws on the second
    // request.
    void holdBack() { m_gate = m_release.get_future().share(); }
    // Frees every verify() that waits on the gate and lets later ones straight through, as the
    // shared state stays ready. A second call would throw.
    void letGo() { m_release.set_value(); }

private:
    std::promise<void> m_release;
    // Open by default: the deferred task does nothing and runs inside the first wait(), so
    // verify() goes on at once unless holdBack() has replaced the gate.
    std::shared_future<void> m_gate = std::async(std::launch::deferred, [] {}).share();
};

// Each case gets a fresh database, and calls start() itself so that it can choose the limits
// first. Requests then go through submit() and board() over a real socket to the server running on
// m_serving, and TearDown() ends that thread.
class LeaderboardTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!m_database.available()) GTEST_SKIP() << "no PostgreSQL cluster (scripts/test --online)";
    }
    void start(online::ServerSettings settings = {}) {
        ASSERT_FALSE(m_database.location().empty());
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The number
        // is known only after bind(), which is why the client is made last.
        settings.port = 0;
        std::string error;
        auto store = online::RunStore::open(m_database.location(), &error);
        ASSERT_TRUE(store) << error;
        auto verifier = std::make_unique<ClaimVerifier>();
        // The server takes ownership of the verifier. This plain pointer is kept so that a case
        // can close and open the gate, and must not be used once the server is gone.
        m_verifier = verifier.get();
        m_server =
            std::make_unique<online::LeaderboardServer>(settings, std::move(store), std::move(verifier));
        ASSERT_TRUE(m_server->bind());
        m_serving = std::thread([this] { m_server->serve(); });
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    }
    // Also runs for a skipped case or one whose start() failed early, hence the checks for a
    // missing server and thread. stop() must come before join(), which waits for serve() to
    // return.
    void TearDown() override {
        if (m_server) m_server->stop();
        if (m_serving.joinable()) m_serving.join();
    }

    static std::string token(char c) { return std::string(40, c); }
    // The claim travels in base64, as a real replay does. With an empty map the "course" field is
    // left out altogether, which makes it a run on a shipped course. The result is false when no
    // HTTP answer came.
    httplib::Result submit(const std::string& claim, const std::string& name, const std::string& device,
                           const std::string& map = "") {
        Json body = {{"name", name}, {"token", device}, {"replay", online::base64Encode(claim)}};
        if (!map.empty()) body["course"] = online::base64Encode(map);
        return m_client->Post("/v1/runs", body.dump(), "application/json");
    }
    // No answer, or a status other than 200, gives an empty object, so a caller that needs the
    // status itself must use m_client. It fetches any JSON path, not only boards.
    Json board(const std::string& path, const httplib::Headers& headers = {}) {
        const auto result = m_client->Get(path.c_str(), headers);
        return result && result->status == 200 ? Json::parse(result->body) : Json::object();
    }

    // Declared first so that it is destroyed last: the server, with the store it owns, is gone
    // before the database is dropped.
    TestDatabase m_database{GetParam()};
    ClaimVerifier* m_verifier = nullptr;
    std::unique_ptr<online::LeaderboardServer> m_server;
    std::thread m_serving;
    std::unique_ptr<httplib::Client> m_client;
};

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardTest, testDatabaseKinds(), testDatabaseName);

TEST_P(LeaderboardTest, AVerifiedRunIsListedRankedAndItsReplayServed) {
    start();
    const auto answer = submit("Basic 0 1965", "  Alpha ", token('a'));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 201);
    const Json verdict = Json::parse(answer->body);
    EXPECT_EQ(verdict["status"], "verified");
    EXPECT_EQ(verdict["rank"], 1);
    EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*");
    // Alpha was first with 1965 steps when the verdict came. Bravo's 1900 is faster, so the board
    // below must put Alpha second, both in the rows and in "yours".
    ASSERT_TRUE(submit("Basic 0 1900", "Bravo", token('b')));

    const Json listed = board("/v1/boards/Basic/0", {{"Device-Token", token('a')}});
    ASSERT_EQ(listed["runs"].size(), 2u);
    EXPECT_EQ(listed["runs"][0]["name"], "Bravo");
    EXPECT_EQ(listed["runs"][1]["name"], "Alpha");
    EXPECT_EQ(listed["yours"]["rank"], 2);
    EXPECT_TRUE(board("/v1/boards/Basic/1")["runs"].empty());
    EXPECT_EQ(board("/v1/boards/Basic/0?limit=1")["runs"].size(), 1u);

    const auto replay =
        m_client->Get(("/v1/runs/" + std::to_string(verdict["id"].get<int64_t>()) + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->body, "Basic 0 1965");
}

TEST_P(LeaderboardTest, APlayerReplacesTheirOwnRecordOnlyWithAFasterOne) {
    start();
    ASSERT_TRUE(submit("Basic 0 2000", "Alpha", token('a')));
    // A slower run still gets an answer, but the record stays at 2000. Only the 1800 below
    // replaces it, and the board keeps a single row for the device.
    ASSERT_TRUE(submit("Basic 0 2100", "Alpha", token('a')));
    EXPECT_EQ(board("/v1/boards/Basic/0")["runs"][0]["time_steps"], 2000);
    ASSERT_TRUE(submit("Basic 0 1800", "Alpha", token('a')));
    const Json listed = board("/v1/boards/Basic/0");
    ASSERT_EQ(listed["runs"].size(), 1u);
    EXPECT_EQ(listed["runs"][0]["time_steps"], 1800);
}

TEST_P(LeaderboardTest, APlayersCourseHasABoardOfItsOwnAndItsMapIsServed) {
    start();
    const std::string map = "0123456789abcdef<map>a course of my own</map>";
    const auto answer = submit("Mine 1 2500", "Alpha", token('a'), map);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 201) << answer->body;
    const Json verdict = Json::parse(answer->body);
    EXPECT_EQ(verdict["course"], "0123456789abcdef");
    EXPECT_EQ(verdict["course_name"], "Mine");
    ASSERT_TRUE(submit("Mine 1 2400", "Bravo", token('b')));  // a shipped course of that name
    const Json listed = board("/v1/boards/0123456789abcdef/1");
    ASSERT_EQ(listed["runs"].size(), 1u);
    EXPECT_EQ(listed["runs"][0]["name"], "Alpha");
    EXPECT_EQ(board("/v1/boards/Mine/1")["runs"].size(), 1u) << "another course that shares the name";

    const auto served = m_client->Get("/v1/courses/0123456789abcdef");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, map);
    // Differs from the stored hash in its last digit only: well formed, but no course has it. The
    // next path holds encoded slashes and gets the same 404.
    EXPECT_EQ(m_client->Get("/v1/courses/0123456789abcdee")->status, 404);
    EXPECT_EQ(m_client->Get("/v1/courses/..%2F..%2Fetc%2Fpasswd")->status, 404);

    const auto refused = submit("Mine 1 2300", "Alpha", token('c'), "<map>no buoys</map>");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 422);
    EXPECT_EQ(Json::parse(refused->body)["reason"], "the course cannot be raced: no buoys");
}

struct Refusal {
    const char* what;
    std::string body;
    int status;
};

TEST_P(LeaderboardTest, RefusesWhatItCannotListAndListsNothingOfIt) {
    online::ServerSettings settings;
    // Small bounds keep the oversized bodies short. The plain claim is 12 bytes and fits; the
    // padded one is 93 and the course file 80, so both pass 64 and must give 413, not 400.
    settings.limits.maxReplayBytes = 64;
    settings.limits.maxCourseBytes = 64;
    start(settings);
    // Builds a complete body, so that each row made with it departs from a good submission in one
    // field and its status can be laid to that field.
    const auto body = [](const std::string& name, const std::string& device, const std::string& replay) {
        return Json{{"name", name}, {"token", device}, {"replay", replay}}.dump();
    };
    const std::string claim = online::base64Encode("Basic 0 1965");
    const Refusal refusals[] = {
        {"not JSON", "{name", 400},
        {"JSON but not an object", "[1,2]", 400},
        {"no token", Json{{"name", "Alpha"}, {"replay", claim}}.dump(), 400},
        {"a short token", body("Alpha", "abc", claim), 400},
        {"a token of the wrong type", Json{{"name", "Alpha"}, {"token", 7}, {"replay", claim}}.dump(), 400},
        {"an empty name", body("   ", token('a'), claim), 400},
        {"a name too long", body("1234567890123456", token('a'), claim), 400},
        {"a name with a control character", body("Al\npha", token('a'), claim), 400},
        {"a replay not in base64", body("Alpha", token('a'), "%%%%"), 400},
        {"a replay too large",
         body("Alpha", token('a'), online::base64Encode("Basic 0 1965 " + std::string(80, 'x'))), 413},
        {"a course file not in base64",
         Json{{"name", "Alpha"}, {"token", token('a')}, {"replay", claim}, {"course", "<map/>"}}.dump(), 400},
        {"a course file too large",
         Json{{"name", "Alpha"},
              {"token", token('a')},
              {"replay", claim},
              {"course", online::base64Encode(std::string(80, 'm'))}}
             .dump(),
         413},
        {"a forged replay", body("Alpha", token('a'), online::base64Encode("forged")), 422},
    };
    for (const auto& refusal : refusals) {
        const auto answer = m_client->Post("/v1/runs", refusal.body, "application/json");
        ASSERT_TRUE(answer) << refusal.what;
        EXPECT_EQ(answer->status, refusal.status) << refusal.what << ": " << answer->body;
        const Json said = Json::parse(answer->body, nullptr, false);
        EXPECT_EQ(said.value("status", ""), "refused") << refusal.what;
        EXPECT_FALSE(said.value("reason", "").empty()) << refusal.what;
    }
    // The well-formed claims above name Basic at level 0, so a refused run that was stored after
    // all would show on this board.
    EXPECT_TRUE(board("/v1/boards/Basic/0")["runs"].empty());
    const auto tooLongCourse = m_client->Get(("/v1/boards/" + std::string(200, 'c') + "/0").c_str());
    ASSERT_TRUE(tooLongCourse);
    EXPECT_EQ(tooLongCourse->status, 400);
    EXPECT_EQ(m_client->Get("/v1/runs/999/replay")->status, 404);
    // A limit of 0 is refused as a bad request, not answered with an empty list.
    EXPECT_EQ(m_client->Get("/v1/boards/Basic/0?limit=0")->status, 400);
}

TEST_P(LeaderboardTest, AFullQueueSaysBusyAndAQueuedRunIsAnsweredLater) {
    online::ServerSettings settings;
    // One worker, one place in the queue and a wait of 50 ms: a submission whose verdict takes
    // longer is answered 202 with a number to ask about later. The held gate makes sure that the
    // first one does.
    settings.workers = 1;
    settings.queueBound = 1;
    settings.answerWaitSeconds = 0.05;
    start(settings);
    m_verifier->holdBack();
    const auto first = submit("Basic 0 2000", "Alpha", token('a'));  // taken by the worker, held
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 202);
    const auto queued = Json::parse(first->body);
    EXPECT_EQ(queued["status"], "queued");
    // The worker may not have taken the first yet: the queue is full with one or two more.
    int status = 0;
    std::string said;
    std::string retryAfter;
    // If the worker already holds the first run, b takes the one place and c gets 503. If it does
    // not yet, b may be turned away at once. Three tries cover both, and the loop ends at the
    // first 503 so that its body and header are the ones kept.
    for (char c = 'b'; c <= 'd' && status != 503; ++c) {
        const auto answer = submit("Basic 0 2000", "Bravo", token(c));
        ASSERT_TRUE(answer);
        status = answer->status;
        said = answer->body;
        retryAfter = answer->get_header_value("Retry-After");
    }
    EXPECT_EQ(status, 503);
    EXPECT_EQ(Json::parse(said)["status"], "busy");
    EXPECT_FALSE(retryAfter.empty());
    EXPECT_TRUE(board("/v1/boards/Basic/0")["runs"].empty()) << "nothing is listed before it is verified";

    m_verifier->letGo();
    const std::string path = "/v1/submissions/" + std::to_string(queued["submission"].get<int64_t>());
    Json later = Json::object();
    // Asks up to 500 times with 10 ms between, so for at least 5 seconds. An answer without a
    // status, such as the empty object board() gives on failure, counts as still queued and is
    // asked again.
    for (int tries = 0; tries < 500 && later.value("status", "queued") == "queued"; ++tries) {
        later = board(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(later["status"], "verified");
    EXPECT_FALSE(board("/v1/boards/Basic/0")["runs"].empty());
}

TEST_P(LeaderboardTest, RateLimitsEachDeviceAndEachAddress) {
    online::ServerSettings settings;
    settings.tokenBurst = 2;
    // 0.001 a second is one request in 1000 seconds, so nothing is refilled while the test runs
    // and the bursts alone decide: 2 for a device, 8 for the address.
    settings.tokenPerSecond = 0.001;
    settings.addressBurst = 8;
    settings.addressPerSecond = 0.001;
    start(settings);
    EXPECT_EQ(submit("Basic 0 2000", "Alpha", token('a'))->status, 201);
    EXPECT_EQ(submit("Basic 0 1990", "Alpha", token('a'))->status, 201);
    const auto limited = submit("Basic 0 1980", "Alpha", token('a'));
    EXPECT_EQ(limited->status, 429);
    EXPECT_FALSE(limited->get_header_value("Retry-After").empty());
    EXPECT_EQ(submit("Basic 0 1980", "Bravo", token('b'))->status, 201) << "another device is not held back";
    int answered = 0;
    // Alpha's three submissions and Bravo's one have used 4 of the address's 8, the one answered
    // 429 included. Of these ten reads the first 4 succeed and the other 6 are refused, so reads
    // draw on the same allowance as submissions.
    for (int i = 0; i < 10; ++i) answered += m_client->Get("/v1/boards/Basic/0")->status == 200;
    EXPECT_EQ(answered, 4) << "8 requests an address, 4 spent above";
}

// A browser sends this OPTIONS request before a cross-origin POST of application/json, and
// withholds the POST unless Content-Type is among the allowed headers.
TEST_P(LeaderboardTest, AnswersTheBrowsersPreflight) {
    start();
    const auto answer = m_client->Options("/v1/runs");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204);
    EXPECT_NE(answer->get_header_value("Access-Control-Allow-Headers").find("Content-Type"),
              std::string::npos);
}

}  // namespace
