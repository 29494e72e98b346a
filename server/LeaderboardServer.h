// The online leaderboard over HTTP and JSON, versioned under /v1/:
//   POST /v1/runs                 {"name", "token", "replay" (base64), and for a player's course
//                                 "course" (its map file, base64)}: verified, refused (and why) or queued
//   GET  /v1/submissions/ID       what became of a queued submission
//   GET  /v1/boards/COURSE/LEVEL  the board's first records, fastest first (?limit=N; a Device-Token
//                                 header adds that player's own record and rank)
//   GET  /v1/runs/ID/replay       a listed record's replay
//   GET  /v1/courses/HASH         the map file of a player's course a listed record was sailed on
// A run is listed only after a worker has re-sailed its replay and found what it claims; the queue has a
// bound and answers 503 with Retry-After when full. Every request has size limits and a per-address rate
// limit, submissions a per-token one. Responses carry the CORS headers the page needs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/RateLimiter.h"
#include "server/ReplayVerifier.h"
#include "server/RunStore.h"
#include "server/SubmissionRequest.h"
#include "server/WorkPool.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace online {

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8470;  // 0: any free port (see LeaderboardServer::port)
    int workers = 2;
    // Threads answering requests: a submission holds one while it waits for its verdict, so there are
    // many more of them than workers, or lists would wait behind submissions.
    int httpThreads = 64;
    size_t queueBound = 64;
    SubmissionLimits limits;
    double answerWaitSeconds = 2;  // how long a submission's answer waits for its verdict before "queued"
    double addressBurst = 60, addressPerSecond = 20;  // any request, per address
    double tokenBurst = 5, tokenPerSecond = 0.2;      // submissions, per device token
    int boardLimit = 100;
};

class LeaderboardServer {
public:
    // `store` and `verifier` are the server's for its lifetime.
    LeaderboardServer(ServerSettings settings, std::unique_ptr<RunStore> store,
                      std::unique_ptr<ReplayVerifier> verifier);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds the port; false when it cannot. Then serve() answers requests until stop().
    bool bind();
    void serve();
    void stop();
    int port() const { return m_port; }

private:
    struct Submission;
    void route();
    void submit(const httplib::Request& request, httplib::Response& response);
    void answerSubmission(const httplib::Request& request, httplib::Response& response);
    void answerBoard(const httplib::Request& request, httplib::Response& response);
    void answerReplay(const httplib::Request& request, httplib::Response& response);
    void answerCourse(const httplib::Request& request, httplib::Response& response);
    void settle(Submission& submission);
    std::shared_ptr<Submission> track();
    std::shared_ptr<Submission> find(uint64_t id);

    ServerSettings m_settings;
    std::unique_ptr<RunStore> m_store;
    std::unique_ptr<ReplayVerifier> m_verifier;
    std::unique_ptr<httplib::Server> m_http;
    RateLimiter m_addressLimit;
    RateLimiter m_tokenLimit;
    std::mutex m_submissionsMutex;
    std::map<uint64_t, std::shared_ptr<Submission>> m_submissions;
    uint64_t m_nextSubmission = 1;
    int m_port = 0;
    std::unique_ptr<WorkPool> m_pool;  // last, so destroyed first: its threads end before what they use
};

}  // namespace online
