// The online transport of the desktop program: the leaderboard client's blocking HTTP requests
// (online::RunClient) run one at a time on a worker thread of their own, so the frame never waits for
// the network; each answer is a reply the frame reads when it is finished. Requests still queued when
// the transport goes are answered as not sent; the one under way is left to end within its timeouts
// on its own (the worker holds only what it shares with the replies), so quitting never waits for it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "app/ZOnlineTransport.h"

class ZHttpOnlineTransport : public ZOnlineTransport {
public:
    // `serverUrl` is "http://host[:port]".
    explicit ZHttpOnlineTransport(std::string serverUrl);
    ~ZHttpOnlineTransport() override;
    ZHttpOnlineTransport(const ZHttpOnlineTransport&) = delete;
    ZHttpOnlineTransport& operator=(const ZHttpOnlineTransport&) = delete;

    std::shared_ptr<const ZOnlineReply<ZOnlineSubmission>> submit(const std::string& replay,
                                                                  const std::string& name,
                                                                  const std::string& deviceToken) override;
    std::shared_ptr<const ZOnlineReply<ZOnlineBoard>> board(const std::string& course, int level,
                                                            const std::string& deviceToken) override;
    std::shared_ptr<const ZOnlineReply<ZOnlineDownload>> replay(int64_t recordId) override;
    std::string newDeviceToken() override;

private:
    // A job runs the request when `send` is true, else answers that it was not sent.
    using Job = std::function<void(bool send)>;
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        bool stopping = false;
    };
    void post(Job job);
    static void work(const std::shared_ptr<Queue>& queue);

    const std::string m_serverUrl;
    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
};
