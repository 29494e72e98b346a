// The real leaderboard server (brisavel-server) as a process of its own on 127.0.0.1, re-sailing runs
// with the game's program, for the tests of the game online. Started on a free port the first time
// and on the same port again after a stop, on the same records, as a server back after an outage.
#pragma once

#include <sys/types.h>

#include <string>

class LocalServer {
public:
    // `folder` holds the records and the server's output.
    LocalServer(std::string serverProgram, std::string gameProgram, std::string folder);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Starts the server and waits until it listens; false (with the reason in `error()`) when it
    // does not within a minute.
    bool start();
    // SIGTERM, and waits for it to end.
    void stop();
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    const std::string& error() const { return m_error; }

private:
    std::string m_serverProgram;
    std::string m_gameProgram;
    std::string m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
    std::string m_error;
};
