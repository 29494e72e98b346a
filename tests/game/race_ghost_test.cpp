// The ghost of the best run: replay at and between the ticks, the stored form (rounding, damage), the
// rule that only a faster finished run replaces the ghost, a kill in the middle of a ghost write, and
// the split texts.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/TemporaryFolder.h"
#include "common/WebSkip.h"
#include "engine/SettingsStore.h"
#include "hud/ZGhostLayer.h"
#include "race/ZGhostCodec.h"
#include "race/ZGhostStore.h"
#include "race/ZGhostTrack.h"
#include "race/ZReplay.h"

namespace fs = std::filesystem;

namespace {

// The sail stands at a fixed 2.5 rad from the heading, so a test can check that replay turns both
// together.
ZGhostSample sampleAt(double time, float x, float y, float heading, int frame = 3, bool mirrored = false) {
    ZGhostSample s;
    s.time = time;
    s.position = eng::Vec2(x, y);
    s.heading = heading;
    s.sailAngle = heading + 2.5f;
    s.sailFrame = frame;
    s.sailMirrored = mirrored;
    return s;
}

// A boat sailing a wide curve for `ticks` race ticks, at the tick times the race scene gives on a
// 60 Hz screen (two or three frames apart), its sail picture changing now and then.
ZGhostTrack curvingRun(int ticks, double finish) {
    // The samples and the finish are independent: 4000 ticks last about 167 s whatever finish is
    // passed. The heading is not wrapped, and over 4000 ticks it grows by about 8 rad, more than a
    // full turn, which the codec has to carry through.
    ZGhostTrack track;
    double time = 0.;
    for (int i = 0; i < ticks; ++i) {
        const float a = 0.002f * static_cast<float>(i);
        track.addSample(sampleAt(time, 900.f * std::sin(a) + 0.37f, -400.f + 700.f * (1.f - std::cos(a)),
                                 1.3f + a, (i / 40) % 39, (i / 300) % 2 == 1));
        time += i % 2 == 0 ? 0.033333 : 0.05;
    }
    // The last split is the arrival, and finishTime reads it back; the two before it stand for
    // buoys on the way.
    track.addSplit(finish * 0.3);
    track.addSplit(finish * 0.7);
    track.addSplit(finish);
    return track;
}

TEST(GhostTrack, ReplayIsTheRecordingAtTheTicksAndALineBetweenThem) {
    ZGhostTrack track;
    ASSERT_TRUE(track.addSample(sampleAt(0.00, 0.f, 0.f, 0.f, 5, false)));
    ASSERT_TRUE(track.addSample(sampleAt(0.04, 4.f, -2.f, 0.2f, 6, true)));
    ASSERT_TRUE(track.addSample(sampleAt(0.10, 10.f, 1.f, -0.4f, 7, false)));
    // Samples must come in order of time. The refused one must leave the track as it was, which
    // the cases at 0.10 and later confirm.
    EXPECT_FALSE(track.addSample(sampleAt(0.09, 0.f, 0.f, 0.f))) << "a sample back in time";

    struct Case {
        double time;
        float x, y, heading;
        int frame;
        bool mirrored;
    };
    // Position and heading are interpolated, but the picture is held from the earlier tick. At
    // 0.085 the share of the way from 0.04 to 0.10 is 0.045 / 0.06 = 0.75, so x = 4 + 0.75 * 6 =
    // 8.5, y = -2 + 0.75 * 3 = 0.25 and heading = 0.2 - 0.75 * 0.6 = -0.25, still with picture 6.
    // Outside the recording the nearest end is held rather than extended.
    const Case cases[] = {
        {-1.0, 0.f, 0.f, 0.f, 5, false},        // before the start: the first sample
        {0.00, 0.f, 0.f, 0.f, 5, false},        // at a tick: as recorded
        {0.02, 2.f, -1.f, 0.1f, 5, false},      // halfway: the middle; the picture of the tick before
        {0.04, 4.f, -2.f, 0.2f, 6, true},       // at a tick again
        {0.085, 8.5f, 0.25f, -0.25f, 6, true},  // three quarters of the way
        {0.10, 10.f, 1.f, -0.4f, 7, false},     // the last tick
        {50.0, 10.f, 1.f, -0.4f, 7, false},     // after the arrival: stays at the end
    };
    for (const Case& c : cases) {
        const ZGhostSample s = track.sampleAt(c.time);
        EXPECT_NEAR(s.position.x, c.x, 1e-4) << c.time;
        EXPECT_NEAR(s.position.y, c.y, 1e-4) << c.time;
        EXPECT_NEAR(s.heading, c.heading, 1e-5) << c.time;
        EXPECT_NEAR(s.sailAngle - s.heading, 2.5f, 1e-5) << c.time;
        EXPECT_EQ(s.sailFrame, c.frame) << c.time;
        EXPECT_EQ(s.sailMirrored, c.mirrored) << c.time;
    }
}

TEST(GhostCodec, TheStoredTrackIsTheRecordingWithinItsRounding) {
    const ZGhostTrack track = curvingRun(4000, 161.234567);
    std::string error;
    const std::optional<ZGhostTrack> decoded = ZGhostCodec::decode(ZGhostCodec::encode(track), error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->samples().size(), track.samples().size());
    ASSERT_EQ(decoded->splits().size(), 3u);
    // Times are stored to the millisecond, so 161.234567 comes back as 161.235.
    EXPECT_NEAR(decoded->finishTime(), 161.235, 1e-9);
    // Rounding to the nearest step errs by at most half a step, and the small additions allow for
    // floating point error. The bound is the same for the last sample as for the first, so
    // rounding errors must not add up along the track. The sail angle gets a wider bound, made of
    // the heading's step and its own.
    for (size_t i = 0; i < track.samples().size(); ++i) {
        const ZGhostSample& a = track.samples()[i];
        const ZGhostSample& b = decoded->samples()[i];
        ASSERT_NEAR(a.time, b.time, ZGhostCodec::kTimeStep / 2 + 1e-9) << i;
        ASSERT_NEAR(a.position.x, b.position.x, ZGhostCodec::kPositionStep / 2 + 1e-4) << i;
        ASSERT_NEAR(a.position.y, b.position.y, ZGhostCodec::kPositionStep / 2 + 1e-4) << i;
        ASSERT_NEAR(a.heading, b.heading, ZGhostCodec::kHeadingStep / 2 + 1e-6) << i;
        ASSERT_NEAR(a.sailAngle, b.sailAngle, ZGhostCodec::kHeadingStep + ZGhostCodec::kSailStep) << i;
        ASSERT_EQ(a.sailFrame, b.sailFrame) << i;
        ASSERT_EQ(a.sailMirrored, b.sailMirrored) << i;
    }
}

TEST(GhostCodec, ADamagedRecordGivesNoTrack) {
    const std::string good = ZGhostCodec::encode(curvingRun(500, 30.));
    std::string flipped = good;
    // An exclusive or with a nonzero value is sure to change the byte, whatever it was.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5a);
    std::string badMagic = good;
    badMagic[0] = 'X';
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Both a missing end and extra bytes are refused, so a record has to fill its string exactly.
    const Case cases[] = {
        {"empty", ""},
        {"magic only", good.substr(0, 4)},
        {"cut short", good.substr(0, good.size() - 7)},
        {"a byte flipped", flipped},
        {"another record", badMagic},
        {"bytes after it", good + "trailing"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ZGhostCodec::decode(c.bytes, error)) << c.what;
        // The caller must also be told why, so a refusal without a message fails too.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A level's limit, above every run below.
constexpr double kLimit = 160.;

class GhostStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fatal, because without a folder there is no place to open the store.
        ASSERT_TRUE(m_temporary.made());
        m_store = eng::SettingsStore::openAt(path());
    }
    // Closes the store while the folder member still exists. A test that has already closed it
    // loses nothing, since resetting an empty pointer does nothing.
    void TearDown() override { m_store.reset(); }
    std::string path() const { return (m_folder / "settings.db").string(); }

    // Members are initialised in the order of declaration, so this one has to stand before
    // m_folder, which is read from it.
    TemporaryFolder m_temporary{"brisavel-ghost"};
    const fs::path m_folder = m_temporary.folder();
    std::unique_ptr<eng::SettingsStore> m_store;
};

TEST_F(GhostStoreTest, OnlyAFasterFinishedRunReplacesTheGhost) {
    ZGhostStore ghosts(*m_store);
    struct Case {
        const char* what;
        int samples;
        double finish;  // negative: not finished
        bool stored;
    };
    // The order matters, since each run is measured against the ghost left by those before it.
    // 90.0002 rounds to 90.000, which equals the stored time and so is not faster. Each run has
    // its own number of samples, so the 140 found at the end identifies the run that was kept.
    const Case cases[] = {
        {"the first finished run", 100, 90.0, true},
        {"a slower run", 120, 95.5, false},
        {"the same time", 130, 90.0, false},
        {"the same time within the rounding", 131, 90.0002, false},
        {"a run that did not finish", 80, -1.0, false},
        {"a faster run", 140, 88.25, true},
        {"a slower run than the new best", 150, 89.0, false},
    };
    for (const Case& c : cases) {
        ZGhostTrack track = curvingRun(c.samples, 1.);
        // Only the samples are copied, because curvingRun adds three splits of its own and an
        // unfinished run must have none.
        ZGhostTrack run;
        for (const ZGhostSample& s : track.samples()) run.addSample(s);
        if (c.finish >= 0.) run.addSplit(c.finish);
        EXPECT_EQ(ghosts.saveIfBest("Basic", 0, run, kLimit), c.stored) << c.what;
    }
    const std::optional<ZGhostTrack> ghost = ghosts.load("Basic", 0, kLimit);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->samples().size(), 140u);
    EXPECT_DOUBLE_EQ(ghost->finishTime(), 88.25);
    EXPECT_FALSE(ghosts.load("Basic", 1, kLimit)) << "each level has its own ghost";
    EXPECT_FALSE(ghosts.load("Triangle", 0, kLimit));
}

TEST_F(GhostStoreTest, ADamagedGhostIsDroppedAndAnyRunReplacesIt) {
    ZGhostStore ghosts(*m_store);
    ASSERT_TRUE(ghosts.saveIfBest("Quad", 2, curvingRun(300, 50.), kLimit));
    // The optional can be read without a check because the save just above was asserted.
    std::string bytes = *m_store->getBlob(ZGhostStore::kTable, ZGhostStore::key("Quad", 2));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(m_store->setBlob(ZGhostStore::kTable, ZGhostStore::key("Quad", 2), bytes));

    EXPECT_FALSE(ghosts.load("Quad", 2, kLimit));
    // It is load that removes the record it could not read, so a failed load also changes the
    // store.
    EXPECT_FALSE(m_store->getBlob(ZGhostStore::kTable, ZGhostStore::key("Quad", 2))) << "dropped";
    // 99 s is slower than the damaged ghost's 50 s, so this save succeeds only because the old
    // ghost no longer counts.
    EXPECT_TRUE(ghosts.saveIfBest("Quad", 2, curvingRun(300, 99.), kLimit));
    ASSERT_TRUE(ghosts.load("Quad", 2, kLimit));
}

// A record that decodes but that no race could have sailed is dropped as a damaged one is: kept, it
// would stand as a best that no run can beat.
TEST_F(GhostStoreTest, AGhostNoRaceCouldHaveSailedIsDroppedAndAnyRunReplacesIt) {
    const struct {
        const char* what;
        std::vector<double> splits;
    } cases[] = {
        {"a negative arrival", {10., 20., -5.}},
        {"an arrival at zero", {0.}},
        {"a split after the arrival", {30., 80., 70.}},
        {"two equal splits", {30., 30., 70.}},
        {"a negative split", {-1., 40., 70.}},
        {"an arrival beyond the level's limit", {50., 100., kLimit + 1.}},
    };
    for (const auto& c : cases) {
        ZGhostStore ghosts(*m_store);
        const ZGhostTrack run = curvingRun(50, 1.);
        ZGhostTrack forged;
        for (const ZGhostSample& sample : run.samples()) forged.addSample(sample);
        for (double split : c.splits) forged.addSplit(split);
        // Written straight to the table, past the checks of saveIfBest, and properly encoded, so
        // that only the times can give it away.
        ASSERT_TRUE(
            m_store->setBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 1), ZGhostCodec::encode(forged)));
        // An empty answer means that the run is possible; otherwise the text says what is wrong
        // with it.
        EXPECT_FALSE(ZGhostStore::impossibility(forged, kLimit).empty()) << c.what;
        EXPECT_FALSE(ghosts.load("Basic", 1, kLimit)) << c.what;
        EXPECT_FALSE(m_store->getBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 1)))
            << c.what << ": dropped";
        // A forged arrival faster than any run no longer blocks the next ghost.
        ASSERT_TRUE(
            m_store->setBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 1), ZGhostCodec::encode(forged)));
        // No load comes between the forged record and this save, so saveIfBest has to reject the
        // stored ghost by itself instead of comparing times with it.
        EXPECT_TRUE(ghosts.saveIfBest("Basic", 1, curvingRun(300, 99.), kLimit)) << c.what;
        m_store->removeBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 1));
    }
    // The limit is inclusive: an arrival at exactly 160 s is still possible.
    EXPECT_TRUE(ZGhostStore::impossibility(curvingRun(300, kLimit), kLimit).empty()) << "a run at the limit";
}

// The seed and the time steps are what sets two replays apart, which is enough for a comparison to
// tell which one was kept.
ZReplay replayOf(int64_t seed, int64_t timeSteps) {
    ZReplay replay;
    replay.courseName = "Basic";
    replay.raceSeed = seed;
    replay.recordStep(0, 2.5f, 1);
    replay.result = ZReplay::Result{3, timeSteps, 4, 10, 7};
    return replay;
}

// The ghost's replay is kept with it, replaced with it and dropped with it; a ghost stored before
// replays were kept still reads, without one.
TEST_F(GhostStoreTest, AGhostKeepsItsRunsReplayAndAnOldGhostReadsWithout) {
    ZGhostStore ghosts(*m_store);
    ASSERT_TRUE(ghosts.saveIfBest("Basic", 0, curvingRun(100, 90.), kLimit));
    EXPECT_TRUE(ghosts.load("Basic", 0, kLimit));
    // The save above was given no replay, which leaves the store as it would be with a ghost
    // alone.
    EXPECT_FALSE(ghosts.loadReplay("Basic", 0)) << "a ghost of before";

    const ZReplay fast = replayOf(11, 2200);
    ASSERT_TRUE(ghosts.saveIfBest("Basic", 0, curvingRun(100, 88.), kLimit, &fast));
    // An empty optional equals no replay, so this also checks that one was found.
    EXPECT_EQ(ghosts.loadReplay("Basic", 0), fast);
    const ZReplay slow = replayOf(12, 2300);
    EXPECT_FALSE(ghosts.saveIfBest("Basic", 0, curvingRun(100, 92.), kLimit, &slow));
    EXPECT_EQ(ghosts.loadReplay("Basic", 0), fast) << "a slower run leaves the replay";

    std::string bytes = *m_store->getBlob(ZGhostStore::kReplayTable, ZGhostStore::key("Basic", 0));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(m_store->setBlob(ZGhostStore::kReplayTable, ZGhostStore::key("Basic", 0), bytes));
    // Here the dependence runs one way: a damaged replay is dropped alone, while a dropped ghost
    // takes its replay with it.
    EXPECT_FALSE(ghosts.loadReplay("Basic", 0));
    EXPECT_FALSE(m_store->getBlob(ZGhostStore::kReplayTable, ZGhostStore::key("Basic", 0))) << "dropped";
    EXPECT_TRUE(ghosts.load("Basic", 0, kLimit)) << "the ghost stays";

    // A ghost dropped as damaged takes its replay along.
    ASSERT_TRUE(ghosts.saveIfBest("Basic", 0, curvingRun(100, 80.), kLimit, &fast));
    // The replay beside it is intact at this point, so its removal below can only follow from the
    // damaged ghost.
    ASSERT_TRUE(m_store->setBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 0), "damaged"));
    EXPECT_FALSE(ghosts.load("Basic", 0, kLimit));
    EXPECT_FALSE(m_store->getBlob(ZGhostStore::kReplayTable, ZGhostStore::key("Basic", 0)));
}

// A kill at any moment of a ghost write leaves the old ghost or the new one, readable. The child
// writes two ghosts in turn until it is killed, at a different moment each round.
TEST_F(GhostStoreTest, AKillDuringAWriteLeavesTheOldGhostOrTheNew) {
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
    const ZGhostTrack slow = curvingRun(3000, 200.);
    // The runs here start at 199 s, above the usual limit, and would otherwise be refused as
    // impossible.
    constexpr double kLongLimit = 240.;
    // No open store may be carried across the fork, so this one is closed here, and the one that
    // clears the ghost closes at the end of its block.
    m_store.reset();
    int roundsWithAGhost = 0;
    for (int round = 0; round < 12; ++round) {
        {
            auto store = eng::SettingsStore::openAt(path());
            store->removeBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 0));
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child stays in its loop until it is killed, so it does not return into the test
        // framework and run the rest of the test a second time.
        if (child == 0) {
            auto store = eng::SettingsStore::openAt(path());
            ZGhostStore ghosts(*store);
            // Each run is a millisecond faster than the last, the smallest gain that survives the
            // rounding, so that each one is a new best and gets written.
            for (double finish = 199.;; finish -= 0.001) {
                ZGhostTrack faster = curvingRun(3000 + int(200. - finish) % 7, finish);
                ghosts.saveIfBest("Basic", 0, faster, kLongLimit);
            }
        }
        // The delay grows from 20 ms by about 8 ms a round to some 107 ms, so the kills fall at
        // different points of the writing.
        usleep(static_cast<useconds_t>(20000 + round * 7919));
        kill(child, SIGKILL);
        int status = 0;
        // The signal alone does not mean that the child has ended. Waiting for it makes sure that
        // it no longer writes when the store is opened again.
        waitpid(child, &status, 0);
        auto store = eng::SettingsStore::openAt(path());
        ASSERT_FALSE(store->path().empty()) << "round " << round << ": the store is whole";
        const std::optional<std::string> bytes =
            store->getBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 0));
        if (!bytes) continue;  // killed before the first write
        ++roundsWithAGhost;
        std::string error;
        // Decoded directly, because load would drop a damaged ghost and make it look like one that
        // was not yet written.
        const std::optional<ZGhostTrack> ghost = ZGhostCodec::decode(*bytes, error);
        ASSERT_TRUE(ghost) << "round " << round << ": " << error;
        EXPECT_GE(ghost->samples().size(), 3000u);
        EXPECT_LT(ghost->finishTime(), slow.finishTime());
    }
    // Rounds killed before their first write prove nothing, so at least seven of the twelve must
    // have found a ghost.
    EXPECT_GT(roundsWithAGhost, 6) << "the kills came before the writes";
}

TEST(GhostSplits, TheDifferenceReadsInTenthsWithItsSign) {
    struct Case {
        double difference;
        const char* text;
        bool ahead;
    };
    // The sign and the ahead flag follow the rounded value: -0.06 becomes 0.1 ahead, but -0.04
    // rounds to zero and reads as +0.0, not ahead. 12.35 has to give 12.4 although its nearest
    // double lies slightly below, so printing it with one decimal would give 12.3. The minus is
    // the typographic sign U+2212, not a hyphen, and whole minutes are not split off.
    const Case cases[] = {
        {-1.4, "\u22121.4 s", true},    {0.8, "+0.8 s", false},  {-0.06, "\u22120.1 s", true},
        {-0.04, "+0.0 s", false},       {0.0, "+0.0 s", false},  {12.35, "+12.4 s", false},
        {-61.96, "\u221262.0 s", true}, {0.04, "+0.0 s", false},
    };
    for (const Case& c : cases) {
        const ZGhostLayer::Split split = ZGhostLayer::splitFor(c.difference);
        EXPECT_EQ(split.text, c.text) << c.difference;
        EXPECT_EQ(split.ahead, c.ahead) << c.difference;
    }
}

}  // namespace
