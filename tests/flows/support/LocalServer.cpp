// Only where the game has its online client: the web build starts no processes.
#ifdef BRISAVEL_ONLINE_CLIENT
#include "flows/support/LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

// Runs the server as a child process and learns its port from what it prints. start() spawns it
// with its standard output going to a file in the folder, then polls that file until the listening
// line is complete, the child has ended or the deadline passes. The port read there stays in
// m_port, so a later start() passes the same one. m_pid is positive only while there is a child to
// stop, which stop() and the destructor rely on.
extern char** environ;

namespace {

constexpr auto kLongestStart = std::chrono::seconds(60);
constexpr const char* kListening = "listening on http://127.0.0.1:";

}  // namespace

LocalServer::LocalServer(std::string serverProgram, std::string gameProgram, std::string folder)
    : m_serverProgram(std::move(serverProgram)),
      m_gameProgram(std::move(gameProgram)),
      m_folder(std::move(folder)) {}

LocalServer::~LocalServer() {
    stop();
}

bool LocalServer::start() {
    const std::string output = m_folder + "/server.out";
    std::vector<std::string> args = {m_serverProgram,        "--program", m_gameProgram,        "--port",
                                     std::to_string(m_port), "--data",    m_folder + "/records"};
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn;
    // the null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file at each start: a listening line left by the run before would
    // otherwise be taken for this one's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int spawned = posix_spawn(&m_pid, m_serverProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        m_error = "cannot start " + m_serverProgram;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kLongestStart;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(output);
        std::stringstream text;
        text << file.rdbuf();
        const std::string said = text.str();
        // The prefix is 30 characters long, so the search for the slash begins at the port.
        // Waiting for that slash keeps a half-written number from being read: "…:80" is not
        // accepted, "…:8012/" gives 8012.
        if (const size_t at = said.find(kListening);
            at != std::string::npos && said.find('/', at + 30) != std::string::npos) {
            m_port = std::stoi(said.substr(at + std::string(kListening).size()));
            return true;
        }
        // WNOHANG returns 0 at once while the child runs. Its pid means that it has ended and is
        // now reaped, so m_pid is cleared to keep stop() from signalling it.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            m_error = "the server ended at its start: " + said;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // m_pid is kept here, since the child still runs: stop() or the destructor ends it.
    m_error = "the server did not listen within a minute";
    return false;
}

void LocalServer::stop() {
    // kill() takes 0 and -1 as groups of processes, not as one child, so it must not be reached
    // without a real pid.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // Blocks until the process is gone, so that a start() that follows does not meet the old one
    // still holding the port.
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}
#endif
