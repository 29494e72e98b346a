/*
 * Runs posted tasks on a fixed set of threads, taking them in queue order and refusing new ones
 * while the queue is full.
 */
#include "server/WorkPool.h"

namespace online {

WorkPool::WorkPool(int workers, size_t queueBound) : m_queueBound(queueBound) {
    for (int i = 0; i < workers; ++i) m_threads.emplace_back([this] { work(); });
}

WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that a worker about to wait cannot miss it.
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads) thread.join();
}

bool WorkPool::tryPost(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_tasks.size() >= m_queueBound) return false;
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

size_t WorkPool::queued() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.size();
}

void WorkPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // Reached only when stopping, so tasks already queued still run before the
            // destructor's join returns.
            if (m_tasks.empty()) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

}  // namespace online
