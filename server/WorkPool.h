// A fixed number of worker threads taking tasks from a bounded queue: a post beyond the bound is refused
// at once rather than queued, so a burst of submissions costs a "busy" answer, never the server's memory.
// Tasks still queued when the pool is destroyed are run before the threads end.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace online {

class WorkPool {
public:
    WorkPool(int workers, size_t queueBound);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False, and the task is dropped, when the queue holds `queueBound` tasks already.
    bool tryPost(std::function<void()> task);
    size_t queued() const;

private:
    void work();

    size_t m_queueBound;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace online
