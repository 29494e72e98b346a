/*
 * Runs posted jobs one after another on a thread of its own. post queues a job and wakes the
 * thread, which takes it under the lock but runs it unlocked, so posting need not wait for a
 * running job.
 */
#include "services/BackgroundWriter.h"

#include "engine/SettingsStore.h"

namespace eng {

BackgroundWriter::BackgroundWriter(std::string path) : m_path(std::move(path)), m_thread([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void BackgroundWriter::post(Job job) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void BackgroundWriter::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void BackgroundWriter::run() {
    // Opened here: an SQLite connection is best used by the thread that made it.
    std::unique_ptr<SettingsStore> store;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Cleared under the same lock that guards the queue, so waitUntilIdle cannot see an
            // empty queue while a job is still running.
            m_busy = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Tested instead of m_stopping, so jobs still queued at destruction are run first.
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
        }
        if (!store) store = SettingsStore::openAt(m_path);
        job(*store);
    }
}

}  // namespace eng
