#include "app/ZOnline.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/SettingsStore.h"

namespace {

std::string answerLine(const ZOnlineSubmission& answer) {
    switch (answer.outcome) {
        case ZOnlineSubmission::Outcome::Listed:
            if (answer.rank <= 0) return "Online: your time was sent; the server checks it";
            return (answer.improved ? "Online: your time is on the board, rank "
                                    : "Online: your faster time stays on the board, rank ") +
                   std::to_string(answer.rank);
        case ZOnlineSubmission::Outcome::Refused:
            return "Online: the server refused your time (" + answer.reason + ")";
        case ZOnlineSubmission::Outcome::TryLater:
            break;
    }
    return "Online: " + answer.reason + "; your time will be sent later";
}

}  // namespace

bool ZOnline::init(std::shared_ptr<ZOnlineTransport> transport) {
    if (!eng::Node::init() || !transport) {
        return false;
    }
    m_transport = std::move(transport);
    eng::SettingsStore& store = eng::SettingsStore::instance();
    m_deviceToken = store.getStringForKey(kDeviceTokenKey);
    if (m_deviceToken.empty()) {
        m_deviceToken = m_transport->newDeviceToken();
        store.transactionInBackground([token = m_deviceToken](eng::SettingsStore& background) {
            background.setStringForKey(kDeviceTokenKey, token);
            return true;
        });
    }
    loadOutbox();
    // Never on the stage, so its timer is not paused with a scene's.
    eng::Scheduler::instance().schedule(this, static_cast<UpdateFunction>(&ZOnline::tick), 0.f, false);
    return true;
}

void ZOnline::loadOutbox() {
    const auto stored = eng::SettingsStore::instance().getBlob(ZOnlineOutbox::kTable, ZOnlineOutbox::kKey);
    if (!stored) return;
    if (auto outbox = ZOnlineOutbox::decode(*stored)) {
        m_outbox = std::move(*outbox);
        return;
    }
    eng::logWarning(eng::LogCategory::Game,
                    "Online: the runs waiting to be sent cannot be read; they are dropped");
}

void ZOnline::keepOutbox() {
    // Off the frame: each write is a synced transaction. Writes run in the order asked, so a run's
    // removal never comes before its addition.
    eng::SettingsStore::instance().transactionInBackground(
        [bytes = m_outbox.encode()](eng::SettingsStore& store) {
            return store.setBlob(ZOnlineOutbox::kTable, ZOnlineOutbox::kKey, bytes);
        });
}

void ZOnline::submitRun(const std::string& replay, const std::string& name) {
    if (!m_outbox.add({replay, name})) {
        eng::logWarning(eng::LogCategory::Game, "Online: too many runs waiting; the oldest is dropped");
        // The answer on its way is then no longer the first run's.
        m_firstDropped = m_sending != nullptr;
    }
    keepOutbox();
    // The line speaks of the run just saved from now on; an earlier run's answer is said in the log.
    m_submissionLine = "Online: sending your time...";
    // A new run is worth a try at once, even while an earlier one waits to be sent again.
    m_nextAttempt = 0.;
    m_retryDelay = kFirstRetrySeconds;
}

std::shared_ptr<const ZOnlineReply<ZOnlineBoard>> ZOnline::board(const std::string& course, int level) {
    return m_transport->board(course, level, m_deviceToken);
}

std::shared_ptr<const ZOnlineReply<ZOnlineDownload>> ZOnline::replay(int64_t recordId) {
    return m_transport->replay(recordId);
}

double ZOnline::now() {
    timeval time{};
    eng::Clock::timeOfDay(&time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

void ZOnline::tick(float) {
    if (m_sending) {
        if (!m_sending->finished()) return;
        const ZOnlineSubmission answer = m_sending->answer();
        m_sending.reset();
        settle(answer);
    }
    if (m_outbox.empty() || now() < m_nextAttempt) return;
    const ZOnlineOutbox::Run& run = m_outbox.runs().front();
    m_sending = m_transport->submit(run.replay, run.name, m_deviceToken);
}

void ZOnline::settle(const ZOnlineSubmission& answer) {
    m_submissionLine = answerLine(answer);
    eng::logInfo(eng::LogCategory::Game, "%s", m_submissionLine.c_str());
    if (answer.outcome == ZOnlineSubmission::Outcome::TryLater) {
        m_firstDropped = false;
        m_nextAttempt = now() + m_retryDelay;
        m_retryDelay = std::min(m_retryDelay * 2., kLongestRetrySeconds);
        return;
    }
    m_retryDelay = kFirstRetrySeconds;
    ++m_answeredRuns;
    if (!m_firstDropped) m_outbox.removeFirst();
    m_firstDropped = false;
    keepOutbox();
}
