/*
 * Serves leaderboards over HTTP and accepts runs only after their replay has been verified. A run
 * passes from submit() on an HTTP thread to settle() on the work pool, which verifies it, records
 * it and leaves the answer in a Submission shared by both. submit() waits a limited time for that
 * answer; after that the client asks for it by number. The other handlers read from the store. The
 * address limit stands before every route, and bind() must succeed before serve().
 */
#include "server/LeaderboardServer.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "server/DeviceToken.h"
#include "server/SubmissionRequest.h"

namespace online {
namespace {

using Json = nlohmann::json;

constexpr size_t kKeptSubmissions = 4096;
constexpr size_t kMaxCourseNameBytes = 128;
constexpr int kDefaultBoardRows = 10;

// The steady clock never jumps when the system time is set, so the rate limits see true elapsed
// time.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void reply(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& reason) {
    reply(response, status, {{"status", "refused"}, {"reason", reason}});
}

Json rowJson(const BoardRow& row) {
    return {{"id", row.id}, {"rank", row.rank}, {"name", row.name}, {"time_steps", row.timeSteps}};
}

}  // namespace

// One run on its way, shared by the HTTP threads and a pool worker. The inputs are filled in
// before the worker gets it and are then the worker's alone; `done` and `answer` are guarded by
// the mutex, and `answer` holds nothing useful until `done` is true.
struct LeaderboardServer::Submission {
    uint64_t id = 0;
    std::string replay;
    std::string course;  // a player's course's map file, or empty
    std::string name;
    std::string tokenDigest;
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;
    Json answer;
};

LeaderboardServer::LeaderboardServer(ServerSettings settings, std::unique_ptr<RunStore> store,
                                     std::unique_ptr<ReplayVerifier> verifier)
    : m_settings(std::move(settings)),
      m_store(std::move(store)),
      m_verifier(std::move(verifier)),
      m_http(std::make_unique<httplib::Server>()),
      m_addressLimit(m_settings.addressBurst, m_settings.addressPerSecond),
      m_tokenLimit(m_settings.tokenBurst, m_settings.tokenPerSecond),
      m_pool(std::make_unique<WorkPool>(m_settings.workers, m_settings.queueBound)) {
    route();
}

LeaderboardServer::~LeaderboardServer() {
    stop();
}

// With port 0 the system picks a free one and m_port keeps the number it chose; otherwise the port
// asked for is taken or the call fails.
bool LeaderboardServer::bind() {
    if (m_settings.port == 0) {
        m_port = m_http->bind_to_any_port(m_settings.host);
        return m_port > 0;
    }
    m_port = m_settings.port;
    return m_http->bind_to_port(m_settings.host, m_port);
}

// Blocks the calling thread until stop() is called from another one.
void LeaderboardServer::serve() {
    m_http->listen_after_bind();
}

void LeaderboardServer::stop() {
    m_http->stop();
}

void LeaderboardServer::route() {
    // The body of a submission is its replay in base64 inside a little JSON.
    const int threads = m_settings.httpThreads;
    // submit() keeps its thread while it waits for a verdict, so this number also bounds how many
    // clients can wait at once.
    m_http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Base64 makes 4 characters of 3 bytes, and 4096 bytes are left for the rest of the JSON:
    // limits of 300000 bytes together allow a body of 404096.
    m_http->set_payload_max_length(
        (m_settings.limits.maxReplayBytes + m_settings.limits.maxCourseBytes) * 4 / 3 + 4096);
    m_http->set_default_headers({{"Access-Control-Allow-Origin", "*"},
                                 {"Access-Control-Allow-Headers", "Content-Type, Device-Token"},
                                 {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"}});
    // Runs before routing, so each request counts against its address, a browser's preflight and
    // unknown paths included.
    m_http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (m_addressLimit.allow(request.remote_addr, steadySeconds()))
            return httplib::Server::HandlerResponse::Unhandled;
        response.set_header("Retry-After", "5");
        refuse(response, 429, "too many requests from this address; try again in a few seconds");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Answers the preflight a browser sends before a request with a Device-Token header; the
    // default headers above carry the permission.
    m_http->Options(".*",
                    [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    m_http->Post("/v1/runs", [this](const auto& request, auto& response) { submit(request, response); });
    // At most 18 digits fit a signed 64-bit number, so the conversions in the handlers cannot
    // overflow. The same goes for the three digits of a board's level.
    m_http->Get(R"(/v1/submissions/(\d{1,18}))",
                [this](const auto& request, auto& response) { answerSubmission(request, response); });
    m_http->Get(R"(/v1/boards/([^/]+)/(\d{1,3}))",
                [this](const auto& request, auto& response) { answerBoard(request, response); });
    m_http->Get(R"(/v1/runs/(\d{1,18})/replay)",
                [this](const auto& request, auto& response) { answerReplay(request, response); });
    m_http->Get(R"(/v1/courses/([0-9a-f]{16}))",
                [this](const auto& request, auto& response) { answerCourse(request, response); });
}

// Cheap checks come first: a body that cannot be read never reaches the token limit, and a run
// over that limit takes neither a submission number nor a place in the queue.
void LeaderboardServer::submit(const httplib::Request& request, httplib::Response& response) {
    RequestRefusal refusal;
    const auto read = SubmissionRequest::read(request.body, m_settings.limits, &refusal);
    if (!read) return refuse(response, refusal.status, refusal.reason);
    const std::string digest = tokenDigest(read->token);
    if (!m_tokenLimit.allow(digest, steadySeconds())) {
        response.set_header("Retry-After", "30");
        return refuse(response, 429, "too many runs from this device; try again later");
    }
    auto submission = track();
    submission->replay = read->replay;
    submission->course = read->course;
    submission->name = read->name;
    submission->tokenDigest = digest;
    // The task holds its own shared pointer, so the submission lives until it is settled, even if
    // this handler has returned and track() has dropped it.
    if (!m_pool->tryPost([this, submission] { settle(*submission); })) {
        response.set_header("Retry-After", "10");
        return reply(response, 503,
                     {{"status", "busy"}, {"reason", "the server is busy; try again shortly"}});
    }
    std::unique_lock<std::mutex> lock(submission->mutex);
    const auto wait = std::chrono::duration<double>(m_settings.answerWaitSeconds);
    // The wait releases the mutex, which settle() needs to deliver its answer. Testing `done` also
    // covers a worker that finished before the wait began and guards against spurious wake-ups.
    if (submission->settled.wait_for(lock, wait, [&] { return submission->done; })) {
        // The mutex is held again here, so the answer can be read: 201 for a verified run, 422 for
        // anything else.
        return reply(response, submission->answer.value("status", "") == "verified" ? 201 : 422,
                     submission->answer);
    }
    // The run is still in work; the client takes this number to /v1/submissions/ to learn the
    // outcome.
    reply(response, 202, {{"status", "queued"}, {"submission", submission->id}});
}

// Runs on a pool thread. Verifying and storing happen without the submission's mutex, so a client
// asking meanwhile is told "queued" at once instead of waiting for the verdict.
void LeaderboardServer::settle(Submission& submission) {
    const Verdict verdict = m_verifier->verify(submission.replay, submission.course);
    Json answer;
    if (!verdict.verified) {
        answer = {{"status", "refused"}, {"reason", verdict.reason}};
    } else if (!submission.course.empty() && verdict.courseHash.empty()) {
        answer = {{"status", "refused"},
                  {"reason", "the server cannot tell which course the replay was sailed on"}};
    } else {
        // A player's course has a board of its own, named by its content: another course may share its name.
        const bool playersCourse = !submission.course.empty();
        // The first field names the board, by hash for a player's course and by name otherwise;
        // the last keeps the readable name, and is empty for the game's own courses.
        VerifiedRun run{playersCourse ? verdict.courseHash : verdict.course,
                        verdict.level,
                        submission.name,
                        submission.tokenDigest,
                        verdict.timeSteps,
                        submission.replay,
                        submission.course,
                        playersCourse ? verdict.course : ""};
        const auto outcome = m_store->record(run, static_cast<int64_t>(std::time(nullptr)));
        if (!outcome) {
            answer = {{"status", "refused"},
                      {"reason", "the server could not store the run; try again later"}};
        } else {
            answer = {{"status", "verified"},         {"id", outcome->id},
                      {"course", run.course},         {"level", verdict.level},
                      {"rank", outcome->rank},        {"time_steps", outcome->timeSteps},
                      {"improved", outcome->improved}};
            if (playersCourse) answer["course_name"] = verdict.course;
        }
    }
    answer["submission"] = submission.id;
    // Answer and flag change under one lock, so whoever sees `done` also sees the complete answer.
    std::lock_guard<std::mutex> lock(submission.mutex);
    submission.answer = std::move(answer);
    submission.replay.clear();
    submission.course.clear();
    submission.done = true;
    submission.settled.notify_all();
}

// Numbers and stores a new submission under one lock, so no two share a number. Beyond 4096
// entries one is dropped for each that is added; a dropped one can no longer be asked for but is
// still settled, since its task shares ownership.
std::shared_ptr<LeaderboardServer::Submission> LeaderboardServer::track() {
    auto submission = std::make_shared<Submission>();
    std::lock_guard<std::mutex> lock(m_submissionsMutex);
    submission->id = m_nextSubmission++;
    m_submissions[submission->id] = submission;
    while (m_submissions.size() > kKeptSubmissions) m_submissions.erase(m_submissions.begin());
    return submission;
}

// Returns a shared pointer taken under the lock, so the submission stays valid if track() drops it
// right after. The map's mutex is released before a submission's own is locked; the two are never
// held together.
std::shared_ptr<LeaderboardServer::Submission> LeaderboardServer::find(uint64_t id) {
    std::lock_guard<std::mutex> lock(m_submissionsMutex);
    const auto found = m_submissions.find(id);
    return found == m_submissions.end() ? nullptr : found->second;
}

void LeaderboardServer::answerSubmission(const httplib::Request& request, httplib::Response& response) {
    const auto submission = find(std::stoull(request.matches[1].str()));
    if (!submission) return refuse(response, 404, "no such submission (or too old)");
    std::lock_guard<std::mutex> lock(submission->mutex);
    if (!submission->done)
        return reply(response, 200, {{"status", "queued"}, {"submission", submission->id}});
    // The status is 200 even for a refused run, unlike in submit(): the question was answered, and
    // the verdict is in the body.
    reply(response, 200, submission->answer);
}

void LeaderboardServer::answerBoard(const httplib::Request& request, httplib::Response& response) {
    const std::string course = request.matches[1].str();
    if (course.size() > kMaxCourseNameBytes) return refuse(response, 400, "the course name is too long");
    const int level = std::stoi(request.matches[2].str());
    int limit = kDefaultBoardRows;
    if (request.has_param("limit")) {
        const std::string text = request.get_param_value("limit");
        // Four digits at most keep stoi() from overflowing. An empty text, "abc" and "12345" all
        // become -1 and are turned down by the range check below.
        limit = text.size() <= 4 && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos
                    ? std::stoi(text)
                    : -1;
        if (limit < 1 || limit > m_settings.boardLimit) return refuse(response, 400, "limit is out of range");
    }
    Json runs = Json::array();
    for (const auto& row : m_store->board(course, level, limit)) runs.push_back(rowJson(row));
    Json body = {{"course", course}, {"level", level}, {"runs", runs}};
    const std::string token = request.get_header_value("Device-Token");
    // A missing header reads as an empty string, which is not well formed; the board is then sent
    // without "yours" rather than refused.
    if (wellFormedToken(token)) {
        if (const auto own = m_store->ownRecord(course, level, tokenDigest(token)))
            body["yours"] = rowJson(*own);
    }
    reply(response, 200, body);
}

void LeaderboardServer::answerReplay(const httplib::Request& request, httplib::Response& response) {
    const auto replay = m_store->replay(std::stoll(request.matches[1].str()));
    if (!replay) return refuse(response, 404, "no such record");
    // Sent as raw bytes, not in the base64 form in which it was submitted.
    response.set_content(*replay, "application/octet-stream");
}

void LeaderboardServer::answerCourse(const httplib::Request& request, httplib::Response& response) {
    const auto map = m_store->courseMap(request.matches[1].str());
    if (!map) return refuse(response, 404, "no such course");
    response.set_content(*map, "application/xml");
}

}  // namespace online
