// How the game reaches an online leaderboard server: each request starts at once and its answer comes
// later through the reply it returns, which the frame's thread reads once it is finished. The program
// gives the game one transport when a server is named (the desktop's over HTTP on a worker thread);
// without one, nothing leaves the device. Every text in an answer is for the player, one short line.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An answer that arrives later: written once by the transport, read after finished().
template <class Answer>
class ZOnlineReply {
public:
    bool finished() const { return m_finished.load(std::memory_order_acquire); }
    // Only once finished().
    const Answer& answer() const { return m_answer; }
    void finish(Answer answer) {
        m_answer = std::move(answer);
        m_finished.store(true, std::memory_order_release);
    }

private:
    Answer m_answer;
    std::atomic<bool> m_finished{false};
};

struct ZOnlineSubmission {
    enum class Outcome {
        Listed,    // verified, or taken to be verified: the server holds the run
        Refused,   // the server will never list it
        TryLater,  // not reached, or busy: the run is to be sent again
    };
    Outcome outcome = Outcome::TryLater;
    int rank = 0;           // when listed now
    int64_t timeSteps = 0;  // the listed time, race steps
    bool improved = false;  // the run is the device's new record
    std::string reason;     // why refused or not reached
};

struct ZOnlineRecord {
    int64_t id = 0;
    int rank = 0;
    std::string name;
    int64_t timeSteps = 0;  // race steps of 0.04 s
};

struct ZOnlineBoard {
    bool ok = false;
    std::string failure;  // when not ok
    std::vector<ZOnlineRecord> records;
    std::optional<ZOnlineRecord> yours;  // the device's own record, wherever it ranks
};

struct ZOnlineDownload {
    bool ok = false;
    std::string failure;  // when not ok
    std::string bytes;
};

class ZOnlineTransport {
public:
    virtual ~ZOnlineTransport() = default;

    virtual std::shared_ptr<const ZOnlineReply<ZOnlineSubmission>> submit(const std::string& replay,
                                                                          const std::string& name,
                                                                          const std::string& deviceToken) = 0;
    // The first ten records of `course` (its name as replays carry it) and `level` (from 0).
    virtual std::shared_ptr<const ZOnlineReply<ZOnlineBoard>> board(const std::string& course, int level,
                                                                    const std::string& deviceToken) = 0;
    virtual std::shared_ptr<const ZOnlineReply<ZOnlineDownload>> replay(int64_t recordId) = 0;
    // A new random secret naming this device to the server.
    virtual std::string newDeviceToken() = 0;
};
