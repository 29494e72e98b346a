// The game's online side with a stand-in transport: a saved run waits in the store's outbox until the
// server has answered it (through a restart too), runs go one at a time in order, a server that
// cannot be reached is tried again later at growing intervals, a refused run is dropped with its
// reason said, and the device's token is made once, kept, and never logged. The outbox's stored form
// refuses anything it did not write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ZOnline.h"
#include "app/ZOnlineOutbox.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/race_fixtures.h"

namespace {

// Stands in for the network: submit() records the run and hands back a reply that stays unfinished
// until the test calls answer(), so the test decides when the server speaks. ZOnline takes that
// answer in on its next tick(), which is why the tests follow answer() with a tick. The fixture
// below shares one transport with successive ZOnline objects, so the list of sent runs and the
// token counter carry on across a simulated restart, while the pending runs have to come back from
// the store.
class StandInTransport : public ZOnlineTransport {
public:
    // The reply is the same object ZOnline holds through a pointer to const: finishing it here is
    // what makes the answer visible there.
    struct Sent {
        std::string replay, name, token;
        std::shared_ptr<ZOnlineReply<ZOnlineSubmission>> reply;
    };

    std::shared_ptr<const ZOnlineReply<ZOnlineSubmission>> submit(const std::string& replay,
                                                                  const std::string& name,
                                                                  const std::string& token) override {
        // A fresh reply for each send, so a retry does not find the answer given to the try before
        // it.
        sent.push_back({replay, name, token, std::make_shared<ZOnlineReply<ZOnlineSubmission>>()});
        return sent.back().reply;
    }
    std::shared_ptr<const ZOnlineReply<ZOnlineBoard>> board(const std::string&, int,
                                                            const std::string&) override {
        // This reply is never finished; these tests ask for no board.
        return std::make_shared<ZOnlineReply<ZOnlineBoard>>();
    }
    std::shared_ptr<const ZOnlineReply<ZOnlineDownload>> replay(int64_t) override {
        return std::make_shared<ZOnlineReply<ZOnlineDownload>>();
    }
    std::string newDeviceToken() override {
        // The counter makes a second token differ from the first, so a token made anew after a
        // restart would fail the comparison.
        return "token-" + std::to_string(++tokensMade) + "-abcdefghijklmnopqrstuvwxyz";
    }

    // Answers the last run sent.
    void answer(ZOnlineSubmission::Outcome outcome, int rank = 0, const std::string& reason = "") {
        ZOnlineSubmission said;
        said.outcome = outcome;
        said.rank = rank;
        said.improved = true;
        said.reason = reason;
        // Needs at least one run sent. This finishes the reply and nothing more; the outbox
        // changes when ZOnline is ticked.
        sent.back().reply->finish(said);
    }

    std::vector<Sent> sent;
    int tokensMade = 0;
};

class Online : public FreshStoreTest {
protected:
    // Calling this again after the store has been reset plays the restart: a new ZOnline, the same
    // transport.
    eng::RefPtr<ZOnline> start() {
        eng::RefPtr<ZOnline> online = ZOnline::create(m_transport);
        EXPECT_TRUE(online);
        return online;
    }
    // The runs the store holds once its background writes are done.
    std::vector<ZOnlineOutbox::Run> storedRuns() {
        // The outbox is written in the background; without this wait the blob read below could be
        // an older one.
        store().waitForBackgroundTransactions();
        const auto bytes = store().getBlob(ZOnlineOutbox::kTable, ZOnlineOutbox::kKey);
        if (!bytes) return {};
        const auto outbox = ZOnlineOutbox::decode(*bytes);
        EXPECT_TRUE(outbox);
        // A blob that cannot be decoded fails the test above but still yields an empty list, so
        // the caller goes on without touching a missing outbox.
        return outbox ? outbox->runs() : std::vector<ZOnlineOutbox::Run>{};
    }

    std::shared_ptr<StandInTransport> m_transport = std::make_shared<StandInTransport>();
};

TEST_F(Online, ARunWaitsInTheStoreUntilTheServerHasAnsweredItThroughARestart) {
    {
        eng::RefPtr<ZOnline> online = start();
        // The length is given because the replay holds a zero byte: 4 letters, the zero, the 1 and
        // 6 letters make 12. Without it the string would end after "BRPL".
        online->submitRun(std::string("BRPL\0\x01replay", 12), "Zoë");
        online->tick(0.f);
        ASSERT_EQ(m_transport->sent.size(), 1u);
        EXPECT_EQ(m_transport->sent[0].name, "Zoë");
        EXPECT_EQ(m_transport->sent[0].replay, std::string("BRPL\0\x01replay", 12));
        EXPECT_EQ(online->submissionLine(), "Online: sending your time...");
        // storedRuns() also waits for the writes, so the run is in the store before the reset
        // below.
        EXPECT_EQ(storedRuns().size(), 1u) << "kept before any answer";
    }  // the game quits with the run on its way
    eng::SettingsStore::resetInstance();
    eng::RefPtr<ZOnline> online = start();
    EXPECT_EQ(online->pendingRuns(), 1u);
    online->tick(0.f);
    ASSERT_EQ(m_transport->sent.size(), 2u) << "sent again after the restart";
    EXPECT_EQ(m_transport->sent[1].token, m_transport->sent[0].token) << "the same device";
    // Answers the second send. The first reply stays unfinished, as its ZOnline is gone.
    m_transport->answer(ZOnlineSubmission::Outcome::Listed, 3);
    online->tick(0.f);
    EXPECT_EQ(online->submissionLine(), "Online: your time is on the board, rank 3");
    EXPECT_EQ(online->pendingRuns(), 0u);
    EXPECT_TRUE(storedRuns().empty());
}

TEST_F(Online, RunsGoOneAtATimeInTheOrderTheyWereSaved) {
    eng::RefPtr<ZOnline> online = start();
    online->submitRun("first", "Ann");
    online->submitRun("second", "Bob");
    online->tick(0.f);
    // A second tick with no answer in between: the second run must still be held back.
    online->tick(0.f);
    ASSERT_EQ(m_transport->sent.size(), 1u);
    EXPECT_EQ(m_transport->sent[0].replay, "first");
    m_transport->answer(ZOnlineSubmission::Outcome::Listed, 1);
    // One tick both takes the answer in and sends the next run.
    online->tick(0.f);
    ASSERT_EQ(m_transport->sent.size(), 2u);
    EXPECT_EQ(m_transport->sent[1].replay, "second");
    ASSERT_EQ(storedRuns().size(), 1u);
    EXPECT_EQ(storedRuns()[0].replay, "second");
}

TEST_F(Online, AnUnreachableServerIsTriedAgainAtGrowingIntervals) {
    eng::RefPtr<ZOnline> online = start();
    online->submitRun("run", "Ann");
    online->tick(0.f);
    // Seconds from each failure to the next try: doubling, at most five minutes.
    for (const double wait : {10., 20., 40., 80., 160., 300., 300.}) {
        m_transport->answer(ZOnlineSubmission::Outcome::TryLater, 0, "no connection to the server");
        const size_t tries = m_transport->sent.size();
        // The failure is taken in here and the wait counts from this moment, so this tick has to
        // come before the clock moves.
        online->tick(0.f);
        EXPECT_EQ(online->submissionLine(),
                  "Online: no connection to the server; your time will be sent later");
        // Half a second short of the wait and then the rest: for the first wait, nothing at 9.5
        // seconds and a try at 10.
        eng::Clock::advance(wait - 0.5);
        online->tick(0.f);
        EXPECT_EQ(m_transport->sent.size(), tries) << "too early, after a wait of " << wait;
        eng::Clock::advance(0.5);
        online->tick(0.f);
        EXPECT_EQ(m_transport->sent.size(), tries + 1) << "on time, after a wait of " << wait;
    }
    EXPECT_EQ(storedRuns().size(), 1u) << "kept all along";
    // A newly saved run is tried at once, and the waits start again from ten seconds.
    m_transport->answer(ZOnlineSubmission::Outcome::TryLater, 0, "the server is busy");
    online->tick(0.f);
    online->submitRun("newer", "Ann");
    online->tick(0.f);
    // One first try, seven retries in the loop and this one make nine. The clock has not moved
    // since the failure, so it is the new run that ended the wait.
    EXPECT_EQ(m_transport->sent.size(), 9u);
    m_transport->answer(ZOnlineSubmission::Outcome::TryLater, 0, "the server is busy");
    online->tick(0.f);
    eng::Clock::advance(10.);
    online->tick(0.f);
    EXPECT_EQ(m_transport->sent.size(), 10u);
}

TEST_F(Online, ARefusedRunIsDroppedWithItsReasonAndTheNextOneGoes) {
    eng::RefPtr<ZOnline> online = start();
    online->submitRun("forged", "Ann");
    online->submitRun("honest", "Ann");
    online->tick(0.f);
    m_transport->answer(ZOnlineSubmission::Outcome::Refused, 0, "the replay does not sail to its claim");
    online->tick(0.f);
    // The refusal is still what the player reads although the same tick has already sent the next
    // run.
    EXPECT_EQ(online->submissionLine(),
              "Online: the server refused your time (the replay does not sail to its claim)");
    ASSERT_EQ(m_transport->sent.size(), 2u);
    EXPECT_EQ(m_transport->sent[1].replay, "honest");
    EXPECT_EQ(online->pendingRuns(), 1u);
}

TEST_F(Online, TheOutboxKeepsTheNewestRunsAndTheAnswerOnItsWayIsNotMisplaced) {
    eng::RefPtr<ZOnline> online = start();
    online->submitRun("run 0", "Ann");
    online->tick(0.f);  // run 0 on its way
    // With run 0 this adds one run more than the outbox keeps, so run 0, the oldest, is pushed out
    // while its answer is still awaited.
    for (size_t i = 1; i <= ZOnlineOutbox::kMaxRuns; ++i)
        online->submitRun("run " + std::to_string(i), "Ann");
    EXPECT_EQ(online->pendingRuns(), ZOnlineOutbox::kMaxRuns);
    m_transport->answer(ZOnlineSubmission::Outcome::Listed, 1);
    online->tick(0.f);
    // Simply removing the front run on an answer would lose run 1 here, which has not been sent
    // yet.
    EXPECT_EQ(online->pendingRuns(), ZOnlineOutbox::kMaxRuns) << "run 0's answer took no other run away";
    EXPECT_EQ(m_transport->sent.back().replay, "run 1");
}

TEST_F(Online, TheDeviceTokenIsMadeOnceKeptAndNeverLogged) {
    captureLog();
    std::string token;
    {
        eng::RefPtr<ZOnline> online = start();
        online->submitRun("run", "Ann");
        online->tick(0.f);
        token = m_transport->sent.at(0).token;
        m_transport->answer(ZOnlineSubmission::Outcome::Listed, 1);
        online->tick(0.f);
    }
    // The token has to reach the store before the reset, or the second start would make another.
    store().waitForBackgroundTransactions();
    eng::SettingsStore::resetInstance();
    eng::RefPtr<ZOnline> online = start();
    online->submitRun("run", "Ann");
    online->tick(0.f);
    EXPECT_EQ(m_transport->sent.at(1).token, token);
    EXPECT_EQ(m_transport->tokensMade, 1);
    // With an empty log the loop below would pass without having checked a line.
    EXPECT_FALSE(m_log.empty());
    for (const std::string& line : m_log) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(Online, ADamagedOutboxIsDroppedWithOneLine) {
    captureLog();
    store().setBlob(ZOnlineOutbox::kTable, ZOnlineOutbox::kKey, "BROX\x01garbage");
    eng::RefPtr<ZOnline> online = start();
    EXPECT_EQ(online->pendingRuns(), 0u);
    EXPECT_EQ(logCount("Online: the runs waiting to be sent cannot be read; they are dropped"), 1u);
    online->tick(0.f);
    EXPECT_TRUE(m_transport->sent.empty());
}

TEST(OnlineOutbox, ReadsBackWhatItWroteAndNothingElse) {
    ZOnlineOutbox outbox;
    // A zero byte, a byte above 127 and a name beyond ASCII: fields must be kept by length, not as
    // terminated text.
    outbox.add({std::string("\0\xff\x01 replay", 10), "Zoë"});
    outbox.add({"", ""});
    // 70,000 bytes are more than a 16-bit length can express (65,535).
    outbox.add({std::string(70'000, 'r'), "Bob"});
    const std::string bytes = outbox.encode();
    const auto read = ZOnlineOutbox::decode(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->runs(), outbox.runs());
    EXPECT_TRUE(ZOnlineOutbox::decode(ZOnlineOutbox().encode()));

    // Cut anywhere, it is refused rather than read as fewer or shorter runs.
    for (size_t length = 0; length < bytes.size(); length += length < 64 ? 1 : 997) {
        EXPECT_FALSE(ZOnlineOutbox::decode(bytes.substr(0, length))) << "cut at " << length;
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string otherVersion = bytes;
    otherVersion[4] = 2;
    std::string tooMany = ZOnlineOutbox().encode();
    tooMany[5] = static_cast<char>(ZOnlineOutbox::kMaxRuns + 1);
    // After the first nine bytes comes a length of 2,147,483,647, lowest byte first, with a single
    // byte behind it. The decoder must compare the length with what is left before it reads or
    // reserves anything.
    std::string hugeField = bytes.substr(0, 9) + std::string("\xff\xff\xff\x7f", 4) + "x";
    for (const Case& c : std::vector<Case>{{"a byte more", bytes + "x"},
                                           {"another magic", "BRPL" + bytes.substr(4)},
                                           {"another version", otherVersion},
                                           {"more runs than it keeps", tooMany},
                                           {"a field longer than the rest", hugeField}}) {
        EXPECT_FALSE(ZOnlineOutbox::decode(c.bytes)) << c.what;
    }
}

}  // namespace
