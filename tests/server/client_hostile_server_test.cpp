// The game's client against a server that answers anything: what a server sends is outside input, so
// rows that break the boards' rules are left out, fields of another type read as absent instead of
// throwing, answers past their size are refused, and a reason is shown as one short line.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

#include "server/RunClient.h"

namespace {

const std::string kToken(43, 't');

// Answers every request with the status and body it is given, and keeps the last request.
class ScriptedServer {
public:
    // Both routes match any path, so board, replay and submission requests all reach the same
    // answer(). The handlers and the port are set before the thread starts, so url() is valid as
    // soon as the constructor returns.
    ScriptedServer() {
        m_http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        });
        m_http.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        });
        // Bound and listening here: requests wait in the backlog until the loop takes them.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_serving = std::thread([this] { m_http.listen_after_bind(); });
    }
    // stop() makes listen_after_bind() return so that join() can finish. Both must happen before
    // the members go: a std::thread destroyed while still joinable ends the process.
    ~ScriptedServer() {
        m_http.stop();
        m_serving.join();
    }
    // The serving side reads these members without a lock. Call this between requests, once the
    // client's previous call has returned. The answer stays in force for later requests until it
    // is replaced.
    void say(int status, std::string body) {
        m_status = status;
        m_body = std::move(body);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    const httplib::Request& last() const { return m_last; }

private:
    void answer(const httplib::Request& request, httplib::Response& response) {
        // A copy, because httplib's request lives only as long as the handler runs, while the
        // cases read last() afterwards.
        m_last = request;
        response.status = m_status;
        response.set_content(m_body, "application/json");
    }

    httplib::Server m_http;
    int m_port = 0;
    std::thread m_serving;
    int m_status = 200;
    std::string m_body;
    httplib::Request m_last;
};

TEST(ClientAgainstAnyServer, ABoardKeepsOnlyTheRowsThatFollowTheRules) {
    ScriptedServer server;
    // Ten entries, of which two survive. The others fail one by one: an id sent as text, a line
    // break in the name, a name of 16 characters, a negative rank, a name that is a number, and
    // three entries that are not objects.
    server.say(200, R"({"runs":[
        {"id":1,"rank":1,"name":"Ann","time_steps":1900},
        {"id":"2","rank":2,"name":"Bob","time_steps":1950},
        {"id":3,"rank":3,"name":"Line\nbreak","time_steps":1960},
        {"id":4,"rank":4,"name":"Sixteen letters!","time_steps":1970},
        {"id":5,"rank":-5,"name":"Cat","time_steps":1980},
        {"id":6,"rank":6,"name":7,"time_steps":1990},
        {"id":7,"rank":7,"name":"  Zoë  ","time_steps":2000},
        "not a row", null, [1,2,3]],
        "yours":{"id":7,"rank":"seven"}})");
    const online::BoardAnswer board = online::RunClient::board(server.url(), "Basic course", 2, kToken);
    ASSERT_TRUE(board.ok) << board.reason;
    ASSERT_EQ(board.runs.size(), 2u);
    EXPECT_EQ(board.runs[0].name, "Ann");
    EXPECT_EQ(board.runs[1].name, "Zoë") << "trimmed as the name dialog trims";
    // A bad "yours" is dropped by itself: the board stays ok and keeps its rows.
    EXPECT_FALSE(board.yours) << "a rank that is no number";
    EXPECT_EQ(server.last().path, "/v1/boards/Basic course/2") << "sent percent-encoded, read back whole";
    EXPECT_EQ(server.last().get_header_value("Device-Token"), kToken);
}

TEST(ClientAgainstAnyServer, AnswersThatCannotBeReadAreFailuresWithAReason) {
    ScriptedServer server;
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string reason;
    };
    // The oversized body is all spaces, which is not JSON either. Its reason must still be the
    // size, so the size has to be judged before the parsing. The last case has a reason of the
    // wrong type, so the text falls back to the HTTP status.
    const std::vector<Case> cases = {
        {"not JSON", 200, "<html>", "the server's board cannot be read"},
        {"runs of another type", 200, R"({"runs":{"id":1}})", "the server's board cannot be read"},
        {"too large", 200, std::string(online::RunClient::kMaxBoardBytes + 1, ' '),
         "the server's answer is too large"},
        {"a refusal with its reason", 400, R"({"reason":"the course name is too long"})",
         "the course name is too long"},
        {"a refusal whose reason is no text", 404, R"({"reason":{"a":1}})", "HTTP 404"},
    };
    for (const Case& c : cases) {
        server.say(c.status, c.body);
        const online::BoardAnswer board = online::RunClient::board(server.url(), "Basic", 0, kToken);
        EXPECT_FALSE(board.ok) << c.what;
        EXPECT_EQ(board.reason, c.reason) << c.what;
        EXPECT_TRUE(board.runs.empty()) << c.what;
    }
}

TEST(ClientAgainstAnyServer, ASubmissionsAnswerOfAnyShapeGivesAnAnswerAndNoThrow) {
    ScriptedServer server;
    // Only "status" has its proper type here. The verdict still counts, while the rank reads as 0
    // and the improvement as false.
    server.say(201, R"({"status":"verified","rank":"one","time_steps":[1],"course":5,"improved":"yes"})");
    online::RunAnswer said = online::RunClient::submit(server.url(), "replay", "Ann", kToken);
    EXPECT_EQ(said.kind, online::RunAnswer::Kind::Verified);
    EXPECT_EQ(said.rank, 0);
    EXPECT_FALSE(said.improved);

    // In the raw string \n is two characters, a JSON escape, so the line break appears only once
    // the client has parsed the body. The reason is then 23 characters of words and 200 of x, 223
    // in all, and must come back in at most 83 bytes.
    server.say(422,
               R"({"status":"refused","reason":"first line\nsecond line )" + std::string(200, 'x') + "\"}");
    said = online::RunClient::submit(server.url(), "replay", "Ann", kToken);
    EXPECT_EQ(said.kind, online::RunAnswer::Kind::Refused);
    EXPECT_EQ(said.reason.find('\n'), std::string::npos);
    EXPECT_LE(said.reason.size(), 83u);
    // rfind from position 0 tests for a prefix: the line break has become a single space.
    EXPECT_EQ(said.reason.rfind("first line second line ", 0), 0u);

    // The status 201 does not help an oversized answer: the submission is reported as refused.
    server.say(201, std::string(online::RunClient::kMaxAnswerBytes + 1, ' '));
    said = online::RunClient::submit(server.url(), "replay", "Ann", kToken);
    EXPECT_EQ(said.kind, online::RunAnswer::Kind::Refused);
    EXPECT_EQ(said.reason, "the server's answer is too large");

    server.say(503, R"({"status":"busy"})");
    EXPECT_EQ(online::RunClient::submit(server.url(), "replay", "Ann", kToken).kind,
              online::RunAnswer::Kind::Busy);
}

TEST(ClientAgainstAnyServer, AReplayPastItsBoundIsRefused) {
    ScriptedServer server;
    server.say(200, std::string(1000, 'r'));
    // The last argument is the largest size accepted, and it is inclusive: 1000 bytes pass a bound
    // of 1000, and the same body fails at 999. A refused download leaves the replay empty, not cut
    // short.
    online::ReplayDownload download = online::RunClient::replay(server.url(), 12, 1000);
    EXPECT_TRUE(download.ok);
    EXPECT_EQ(download.replay.size(), 1000u);
    EXPECT_EQ(server.last().path, "/v1/runs/12/replay");
    download = online::RunClient::replay(server.url(), 12, 999);
    EXPECT_FALSE(download.ok);
    EXPECT_TRUE(download.replay.empty());
    EXPECT_EQ(download.reason, "the server's answer is too large");
}

// The two calls report the same failure differently: submit() through its kind, board() through ok
// and a reason.
TEST(ClientAgainstAnyServer, NoServerIsAFailureNotAWait) {
    // Port 1 on the loopback: refused at once.
    EXPECT_EQ(online::RunClient::submit("http://127.0.0.1:1", "replay", "Ann", kToken).kind,
              online::RunAnswer::Kind::Unreachable);
    const online::BoardAnswer board = online::RunClient::board("http://127.0.0.1:1", "Basic", 0, kToken);
    EXPECT_FALSE(board.ok);
    EXPECT_EQ(board.reason, "the server could not be reached");
}

}  // namespace
