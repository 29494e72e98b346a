// A replay made a ghost off the screen: sailed again in chunks on a field of its own, it records the
// very track the race's own ghost layer recorded (every sample and split, to the bit), and a replay
// that does not sail to its claim, or names a course this game has not, gives no ghost.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/TemporaryFolder.h"
#include "hud/ZGhostLayer.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZReplayGhost.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/RaceRunner.h"
#include "ui/ZRaceScene.h"

namespace {

struct SailedRace {
    ZReplay replay;
    ZGhostTrack recording;
};

SailedRace sailOnce(const std::string& course, int level, long seed) {
    TemporaryFolder data;
    HeadlessRace::Setup setup;
    setup.course = course;
    setup.level = level;
    setup.seed = seed;
    setup.userDataDirectory = data.path();
    HeadlessRace game(setup);
    EXPECT_TRUE(game.ready());
    if (!game.ready()) return {};
    EXPECT_TRUE(RaceRunner::sail(game.host(), game.scene(), true, 30'000));
    return {game.scene()->race()->replay(), game.scene()->ghostLayer()->recording()};
}

// Sails `ghost` to its end, counting the calls.
int sailToTheEnd(ZReplayGhost& ghost) {
    int calls = 1;
    while (!ghost.advance()) ++calls;
    return calls;
}

void expectSameTrack(const ZGhostTrack& derived, const ZGhostTrack& recorded) {
    ASSERT_EQ(derived.samples().size(), recorded.samples().size());
    for (size_t i = 0; i < derived.samples().size(); ++i) {
        const ZGhostSample& a = derived.samples()[i];
        const ZGhostSample& b = recorded.samples()[i];
        ASSERT_EQ(a.time, b.time) << i;
        ASSERT_EQ(a.position.x, b.position.x) << i;
        ASSERT_EQ(a.position.y, b.position.y) << i;
        ASSERT_EQ(a.heading, b.heading) << i;
        ASSERT_EQ(a.sailAngle, b.sailAngle) << i;
        ASSERT_EQ(a.sailFrame, b.sailFrame) << i;
        ASSERT_EQ(a.sailMirrored, b.sailMirrored) << i;
    }
    EXPECT_EQ(derived.splits(), recorded.splits());
}

TEST(ReplayGhost, ARecordSailedOffTheScreenIsTheTrackTheRaceRecorded) {
    // Levels with divers and starfish too, which the first level of Basic has not.
    for (const auto& [course, level] :
         std::vector<std::pair<std::string, int>>{{"Basic", 0}, {"Basic", 1}, {"Triangle", 1}}) {
        SCOPED_TRACE(course + " level " + std::to_string(level));
        const SailedRace race = sailOnce(course, level, 9);
        ASSERT_EQ(race.replay.result.status, RACE_TERMINATED_WITH_SUCCESS);
        // Its own game, as the downloaded record comes to a player's.
        TemporaryFolder data;
        HeadlessRace::Setup setup;
        setup.userDataDirectory = data.path();
        HeadlessRace game(setup);
        ASSERT_TRUE(game.ready());
        std::string why;
        std::unique_ptr<ZReplayGhost> ghost = ZReplayGhost::start(race.replay, why);
        ASSERT_TRUE(ghost) << why;
        const int calls = sailToTheEnd(*ghost);
        EXPECT_GE(calls, static_cast<int>(race.replay.result.steps / ZReplayGhost::kStepsPerAdvance));
        ASSERT_TRUE(ghost->ghost()) << ghost->failure();
        expectSameTrack(*ghost->ghost(), race.recording);
        EXPECT_TRUE(ghost->advance()) << "done stays done";
    }
}

TEST(ReplayGhost, AReplayThatDoesNotSailToItsClaimOrComesFromElsewhereGivesNone) {
    const SailedRace race = sailOnce("Basic", 0, 5);
    TemporaryFolder data;
    HeadlessRace::Setup setup;
    setup.userDataDirectory = data.path();
    HeadlessRace game(setup);
    ASSERT_TRUE(game.ready());

    ZReplay forged = race.replay;
    forged.commands[forged.commands.size() / 2].command += 0.25f;
    std::string why;
    std::unique_ptr<ZReplayGhost> ghost = ZReplayGhost::start(forged, why);
    ASSERT_TRUE(ghost) << why;
    sailToTheEnd(*ghost);
    EXPECT_FALSE(ghost->ghost());
    EXPECT_EQ(ghost->failure(), "the record does not sail to its time in this game");

    struct Case {
        const char* what;
        ZReplay replay;
        std::string why;
    };
    ZReplay unknown = race.replay, changed = race.replay, noLevel = race.replay;
    unknown.courseName = "Atlantis";
    changed.courseHash ^= 1;
    noLevel.level = 7;
    for (const Case& c : {Case{"an unknown course", unknown,
                               "the course \"Atlantis\" of this record is not the one of this game"},
                          Case{"a course that changed", changed,
                               "the course \"Basic\" of this record is not the one of this game"},
                          Case{"a level the course has not", noLevel, "the course has no level 8"}}) {
        why.clear();
        EXPECT_FALSE(ZReplayGhost::start(c.replay, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

}  // namespace
