// The game's online side, made only when the program names a server (a transport): after each saved
// best time the run's replay goes to the board in the background, one run at a time and in order. A
// run stays in the store's outbox until the server has answered it (listed or refused); when the
// server cannot be reached or is busy it is tried again later (10 s, then twice as long each time, at
// most 5 minutes) and at the next launch. The best-results lists read the server's boards and records
// through it. Nothing here waits: every request is the transport's, and this node, never on the stage,
// looks for their answers every frame. Texts for the player are one short line.
#pragma once

#include <memory>
#include <string>

#include "app/ZOnlineOutbox.h"
#include "app/ZOnlineTransport.h"
#include "engine/Node.h"

class ZOnline : public eng::Node {
public:
    // The device's token, the same key as the headless race's.
    static constexpr const char* kDeviceTokenKey = "online-device-token";
    static constexpr double kFirstRetrySeconds = 10.;
    static constexpr double kLongestRetrySeconds = 300.;

    // Reads the device token (made and stored the first time) and the outbox from the shared store.
    static ZOnline* create(std::shared_ptr<ZOnlineTransport> transport) {
        return eng::createAndInit(new ZOnline(), std::move(transport));
    }
    bool init(std::shared_ptr<ZOnlineTransport> transport);

    // Keeps the run (stored off the frame) and sends it as soon as the runs before it are answered.
    void submitRun(const std::string& replay, const std::string& name);
    // The last word on the runs sent, for the player; empty before any.
    const std::string& submissionLine() const { return m_submissionLine; }
    size_t pendingRuns() const { return m_outbox.runs().size(); }
    // How many runs the server has answered (listed or refused) since launch: a board read before may
    // be out of date.
    int answeredRuns() const { return m_answeredRuns; }

    std::shared_ptr<const ZOnlineReply<ZOnlineBoard>> board(const std::string& course, int level);
    std::shared_ptr<const ZOnlineReply<ZOnlineDownload>> replay(int64_t recordId);

    // Every frame: takes the answer of the run on its way, then sends the next one when it is due.
    void tick(float dt);

private:
    ZOnline() = default;
    void loadOutbox();
    void keepOutbox();
    void settle(const ZOnlineSubmission& answer);
    static double now();

    std::shared_ptr<ZOnlineTransport> m_transport;
    std::string m_deviceToken;
    ZOnlineOutbox m_outbox;
    std::shared_ptr<const ZOnlineReply<ZOnlineSubmission>> m_sending;  // the first run's, on its way
    bool m_firstDropped = false;                                       // the run on its way went to make room
    double m_nextAttempt = 0.;
    double m_retryDelay = kFirstRetrySeconds;
    std::string m_submissionLine;
    int m_answeredRuns = 0;
};
