// The thread that runs a settings store's background transactions, on a connection of its own to the
// same file, one transaction at a time in the order they were asked for. Made on the first such
// transaction; its destruction waits for every transaction asked for, so none is dropped at exit.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class SettingsStore;

class BackgroundWriter {
public:
    using Job = std::function<void(SettingsStore&)>;

    explicit BackgroundWriter(std::string path);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void post(Job job);
    // Returns once every transaction asked for so far has finished.
    void waitUntilIdle();

private:
    void run();

    const std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace eng
