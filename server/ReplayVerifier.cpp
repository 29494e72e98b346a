/*
 * Writes a replay to disk, runs the game program on it as a child process and turns the printed
 * lines and exit status into a Verdict. verify leads: it sets the files down, has checkCourse pass
 * a player's map first, then races the replay; both steps start the program through run, which
 * collects standard output and enforces the time budget. An empty reason is how one step tells the
 * next to go on. Calls may overlap, since the atomic run counter gives each its own files.
 */
#include "server/ReplayVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <vector>

extern char** environ;

namespace online {
namespace {

// Bounds what is kept, not what is read. The size is tested before a block of up to 4096 bytes is
// added, so the kept text can end up to 4095 bytes above this.
constexpr size_t kMaxOutputBytes = 64 * 1024;

bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed after a short write too; it also flushes, so
    // a disk that fills up only then still counts as a failure.
    return std::fclose(file) == 0 && written;
}

// The program names the files it was given; a player is told of "the course file", not of the server's
// folders.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on after the inserted text, so a replacement that contains `what` is not
    // replaced again. `what` must not be empty, or the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

Verdict refusedBecause(const std::string& reason) {
    Verdict verdict;
    verdict.reason = reason;
    return verdict;
}

}  // namespace

ProgramVerifier::ProgramVerifier(std::string program, std::string workFolder, double budgetSeconds)
    : m_program(std::move(program)), m_workFolder(std::move(workFolder)), m_budgetSeconds(budgetSeconds) {}

Verdict ProgramVerifier::verify(const std::string& replay, const std::string& course) {
    // The process id keeps servers sharing a work folder on one machine apart, the counter the
    // threads of one server.
    const std::string name =
        m_workFolder + "/run-" + std::to_string(getpid()) + "-" + std::to_string(m_runs++);
    const std::string replayPath = name + ".replay";
    const std::string mapPath = name + ".tmx";
    const std::string dataFolder = name + ".data";
    Verdict verdict;
    // mkdir also fails when the folder exists, so a run does not start on data an earlier one left
    // behind.
    if (!writeFile(replayPath, replay) || (!course.empty() && !writeFile(mapPath, course)) ||
        mkdir(dataFolder.c_str(), 0700) != 0) {
        verdict.reason = "the server could not set the replay down";
    } else if (!course.empty() && !(verdict = checkCourse(mapPath, dataFolder)).reason.empty()) {
        // refused as the check said
    } else {
        // The race uses the same data folder as the course check before it.
        std::vector<std::string> arguments = {"--replay", replayPath, "--data-dir", dataFolder};
        if (!course.empty()) arguments.insert(arguments.end(), {"--race", mapPath});
        const Outcome outcome = run(arguments);
        verdict = outcome.finished ? readVerdict(outcome.exitStatus, outcome.output, !course.empty())
                                   : refusedBecause("the replay took longer to sail than the server allows");
    }
    replaceAll(verdict.reason, mapPath, "the course file");
    replaceAll(verdict.reason, replayPath, "the replay");
    // No branch above returns early, so the files go whatever the verdict. The error_code
    // overloads report a failure instead of throwing it, and a map that was not written is no
    // error.
    std::error_code ignored;
    std::filesystem::remove(replayPath, ignored);
    std::filesystem::remove(mapPath, ignored);
    std::filesystem::remove_all(dataFolder, ignored);
    return verdict;
}

// An empty reason means the course passed; verified stays false even then, as only readVerdict
// sets it.
Verdict ProgramVerifier::checkCourse(const std::string& mapPath, const std::string& dataFolder) {
    const Outcome outcome = run({"--check-course", mapPath, "--data-dir", dataFolder});
    if (!outcome.finished) return refusedBecause("the course took longer to check than the server allows");
    if (outcome.exitStatus != 0)
        return refusedBecause("the course cannot be raced: " + courseRefusal(outcome.output));
    return {};
}

// Gives back a default Outcome, not finished and with status -1, when the pipe or the program
// cannot be started.
ProgramVerifier::Outcome ProgramVerifier::run(const std::vector<std::string>& programArguments) {
    Outcome outcome;
    int pipeEnds[2];
    // Close-on-exec keeps a child started by another thread from inheriting the write end, which
    // would hold off this pipe's end of file until that child ended too. The copy made by dup2
    // does not carry the flag, so the program keeps its standard output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> arguments = {m_program};
    arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
    // argv points into the strings of `arguments`, so that vector must be complete before this and
    // stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const bool spawned = posix_spawn(&child, m_program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // While the server holds a write end itself, read would not report the end of the output.
    close(pipeEnds[1]);
    if (!spawned) {
        close(pipeEnds[0]);
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(m_budgetSeconds);
    bool open = true;
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        // A timeout or an interrupting signal goes back to the deadline test. Leaving the loop
        // there keeps `open` true, which sends the child straight to the kill below.
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            open = false;
        } else if (outcome.output.size() < kMaxOutputBytes) {
            // Output past the limit is still read and dropped; otherwise the program would block
            // on a full pipe until its budget ran out.
            outcome.output.append(buffer, static_cast<size_t>(got));
        }
    }
    close(pipeEnds[0]);
    // A program that closed its output may still be running: it gets the rest of the budget to end.
    int status = 0;
    bool ended = false;
    while (!ended && !open && std::chrono::steady_clock::now() < deadline) {
        // waitpid has no timeout, so the child is asked about every 2 ms until the deadline.
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) usleep(2000);
    }
    if (!ended) {
        kill(child, SIGKILL);
        // Waits for the killed child to be reaped, or it would stay behind as a zombie.
        waitpid(child, &status, 0);
    }
    // A child ended by a signal has no exit status and counts as not finished, as does one that
    // had to be killed.
    outcome.finished = ended && WIFEXITED(status);
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace online

namespace online {

Verdict ProgramVerifier::readVerdict(int exitStatus, const std::string& output, bool playersCourse) {
    // The program's last "replay-verdict {json}" line says what the re-sailed race gave.
    static constexpr std::string_view kPrefix = "replay-verdict ";
    std::istringstream lines(output);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.rfind(kPrefix, 0) == 0) last = line.substr(kPrefix.size());
    }
    // With exceptions off, text that is not JSON gives a value that is no object. No verdict line
    // leaves `last` empty, which ends the same way.
    const auto verdictJson = nlohmann::json::parse(last, nullptr, false);
    Verdict verdict;
    if (!verdictJson.is_object()) {
        verdict.reason = "the replay could not be read";
        return verdict;
    }
    const auto text = [&](const char* key) {
        const auto field = verdictJson.find(key);
        return field != verdictJson.end() && field->is_string() ? field->get<std::string>() : std::string();
    };
    // A missing or mistyped number reads as -1, which the checks below refuse; level 0 passes, a
    // time of 0 does not.
    const auto number = [&](const char* key) {
        const auto field = verdictJson.find(key);
        return field != verdictJson.end() && field->is_number_integer() ? field->get<int64_t>() : int64_t{-1};
    };
    const auto matches = verdictJson.find("matches");
    const bool sailedAsClaimed =
        matches != verdictJson.end() && matches->is_boolean() && matches->get<bool>();
    // These are filled in for a refused run too, so a caller must look at `verified` first.
    verdict.course = text("course");
    verdict.courseHash = text("course_hash");
    verdict.level = static_cast<int>(number("level"));
    verdict.timeSteps = number("time_steps");
    const bool exitedWell = exitStatus == 0 || (playersCourse && exitStatus == 1);
    if (!exitedWell || !sailedAsClaimed) {
        const std::string why = text("reason");
        verdict.reason = why.empty() ? "the replay does not sail to the result it claims" : why;
    } else if (text("status") != "success") {
        verdict.reason = "only races that end with success are listed";
    } else if (verdict.course.empty() || verdict.level < 0 || verdict.timeSteps <= 0 ||
               !(verdict.courseHash.empty() || wellFormedCourseHash(verdict.courseHash))) {
        verdict.reason = "the replay does not say its course, level and time";
    } else {
        verdict.verified = true;
    }
    return verdict;
}

// For "a.tmx: note: no picture" then "a.tmx: no finish", the first line is passed over and "no
// finish" returned. Lines without ": " are skipped.
std::string ProgramVerifier::courseRefusal(const std::string& output) {
    // Each problem is "MAP: text" (or "MAP: note: text", which does not stop the race).
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string text = line.substr(colon + 2);
        if (text.rfind("note: ", 0) != 0) return text;
    }
    return "the game's course checks refuse it";
}

bool wellFormedCourseHash(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace online
