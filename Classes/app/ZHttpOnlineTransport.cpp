/*
 * Turns blocking leaderboard requests into replies that fill in later. Each request becomes a job
 * on a shared queue, which one worker thread empties in order, translating the client's answer
 * into the game's own types before finishing the reply. The queue is shared by the transport and
 * the worker, so it lasts until both have let go.
 */
#include "app/ZHttpOnlineTransport.h"

#include <thread>

#include "server/RunClient.h"

namespace {

constexpr const char* kNotSent = "the game closed before it was sent";

ZOnlineSubmission submissionOf(const online::RunAnswer& said) {
    ZOnlineSubmission answer;
    switch (said.kind) {
        case online::RunAnswer::Kind::Verified:
            answer.outcome = ZOnlineSubmission::Outcome::Listed;
            answer.rank = said.rank;
            answer.timeSteps = said.timeSteps;
            answer.improved = said.improved;
            break;
        case online::RunAnswer::Kind::Queued:
            // Counts as listed but carries no rank; ZOnline words a listed answer without a
            // positive rank as one the server is still checking.
            answer.outcome = ZOnlineSubmission::Outcome::Listed;
            break;
        case online::RunAnswer::Kind::Refused:
            answer.outcome = ZOnlineSubmission::Outcome::Refused;
            answer.reason = said.reason;
            break;
        case online::RunAnswer::Kind::Busy:
            // Busy and Unreachable give only a reason and leave the outcome at its default.
            answer.reason = "the server is busy";
            break;
        case online::RunAnswer::Kind::Unreachable:
            answer.reason = "no connection to the server";
            break;
    }
    return answer;
}

ZOnlineRecord recordOf(const online::BoardRow& row) {
    return ZOnlineRecord{row.id, row.rank, row.name, row.timeSteps};
}

ZOnlineBoard boardOf(const online::BoardAnswer& said) {
    ZOnlineBoard board;
    board.ok = said.ok;
    board.failure = said.reason;
    for (const online::BoardRow& row : said.runs) board.records.push_back(recordOf(row));
    if (said.yours) board.yours = recordOf(*said.yours);
    return board;
}

}  // namespace

ZHttpOnlineTransport::ZHttpOnlineTransport(std::string serverUrl) : m_serverUrl(std::move(serverUrl)) {
    // The thread captures the queue and not this object, so it can run on after the transport is
    // destroyed.
    std::thread([queue = m_queue] { work(queue); }).detach();
}

ZHttpOnlineTransport::~ZHttpOnlineTransport() {
    {
        // The flag is set under the lock; otherwise the worker could test it, miss the wake-up and
        // then sleep for good.
        const std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_queue->stopping = true;
    }
    m_queue->wake.notify_all();
}

void ZHttpOnlineTransport::post(Job job) {
    {
        const std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_queue->jobs.push_back(std::move(job));
    }
    m_queue->wake.notify_all();
}

void ZHttpOnlineTransport::work(const std::shared_ptr<Queue>& queue) {
    std::unique_lock<std::mutex> lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&queue] { return queue->stopping || !queue->jobs.empty(); });
        // The wait ends with an empty queue only when stopping, so the worker leaves after every
        // remaining job has been answered.
        if (queue->jobs.empty()) return;
        Job job = std::move(queue->jobs.front());
        queue->jobs.pop_front();
        // Read under the lock, once for each job. If stopping is set while the first of three jobs
        // runs, that one finishes its request and the other two get false.
        const bool send = !queue->stopping;
        // Released during the request, so that posting a job or closing the game never waits for
        // the network.
        lock.unlock();
        job(send);
        lock.lock();
    }
}

std::shared_ptr<const ZOnlineReply<ZOnlineSubmission>> ZHttpOnlineTransport::submit(
    const std::string& replay, const std::string& name, const std::string& deviceToken) {
    auto reply = std::make_shared<ZOnlineReply<ZOnlineSubmission>>();
    // Everything is captured by value, because the job runs later on the worker and may outlive
    // both the caller's strings and the transport. Both branches finish the reply, so a caller
    // polling it is not left waiting.
    post([reply, url = m_serverUrl, replay, name, deviceToken](bool send) {
        if (!send) {
            ZOnlineSubmission notSent;
            notSent.reason = kNotSent;
            reply->finish(notSent);
            return;
        }
        reply->finish(submissionOf(online::RunClient::submit(url, replay, name, deviceToken)));
    });
    return reply;
}

std::shared_ptr<const ZOnlineReply<ZOnlineBoard>> ZHttpOnlineTransport::board(
    const std::string& course, int level, const std::string& deviceToken) {
    auto reply = std::make_shared<ZOnlineReply<ZOnlineBoard>>();
    post([reply, url = m_serverUrl, course, level, deviceToken](bool send) {
        if (!send) {
            reply->finish(ZOnlineBoard{false, kNotSent, {}, {}});
            return;
        }
        reply->finish(boardOf(online::RunClient::board(url, course, level, deviceToken)));
    });
    return reply;
}

std::shared_ptr<const ZOnlineReply<ZOnlineDownload>> ZHttpOnlineTransport::replay(int64_t recordId) {
    auto reply = std::make_shared<ZOnlineReply<ZOnlineDownload>>();
    post([reply, url = m_serverUrl, recordId](bool send) {
        if (!send) {
            reply->finish(ZOnlineDownload{false, kNotSent, {}});
            return;
        }
        online::ReplayDownload said = online::RunClient::replay(url, recordId);
        reply->finish(ZOnlineDownload{said.ok, said.reason, std::move(said.replay)});
    });
    return reply;
}

// Runs directly on the caller's thread, without passing through the queue.
std::string ZHttpOnlineTransport::newDeviceToken() {
    return online::RunClient::newDeviceToken();
}
