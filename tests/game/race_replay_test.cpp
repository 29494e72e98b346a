// A race is a function of its course, level, race seed and helm commands: autopilot races on every
// course and level, re-sailed from their replay files, give the same state at every step; a replay
// whose command or claimed result was changed is caught; a damaged file is refused, never sailed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/WebSkip.h"
#include "race/ZCourseRegistry.h"
#include "race/ZPackedWriter.h"
#include "race/ZRace.h"
#include "race/ZReplay.h"
#include "race/ZReplayCodec.h"
#include "race/ZReplayFile.h"
#include "race/ZScoreReplay.h"
#include "racerunner/RaceRunner.h"
#include "scores/ZScore.h"

namespace {

struct Recorded {
    ZReplay replay;
    std::vector<uint64_t> trace;
};

Recorded sailWithAutopilot(const std::string& course, int level, long seed) {
    RaceRunOptions options;
    options.course = course;
    options.level = level;
    options.seed = seed;
    options.traceStates = true;
    RaceRunResult result = RaceRunner::run(options);
    EXPECT_TRUE(result.ran) << course << " " << level;
    return Recorded{result.replay, result.stateTrace};
}

Recorded sailAgain(const ZReplay& replay) {
    RaceRunOptions options;
    options.course = replay.courseName;
    options.level = replay.level;
    options.seed = 1;  // the launch's generator has no part in a race given its seed
    options.raceSeed = replay.raceSeed;
    options.replay = replay;
    options.autopilot = false;
    options.traceStates = true;
    RaceRunResult result = RaceRunner::run(options);
    EXPECT_TRUE(result.ran);
    return Recorded{result.replay, result.stateTrace};
}

// The races of the check: every level of every course, then round again with other seeds, as many as
// BRISAVEL_REPLAY_RACES asks (scripts/replay-check asks for two hundred); one round by default.
struct Race {
    std::string course;
    int level;
    long seed;
};

std::vector<Race> racesToCheck() {
    std::vector<Race> levels;
    for (const ZCourseRecord& record : ZCourseRegistry::records()) {
        for (int level = 0; level < static_cast<int>(record.levels.size()); ++level) {
            levels.push_back(Race{record.name, level, 0});
        }
    }
    size_t count = levels.size();
    if (const char* asked = std::getenv("BRISAVEL_REPLAY_RACES")) {
        count = std::strtoul(asked, nullptr, 10);
    }
    std::vector<Race> races;
    for (size_t i = 0; i < count; ++i) {
        Race race = levels[i % levels.size()];
        race.seed = static_cast<long>(1 + i * 7919 % 100003);
        races.push_back(race);
    }
    return races;
}

TEST(Replay, AutopilotRacesSailedAgainFromTheirFilesAreTheSameAtEveryStep) {
    for (const Race& race : racesToCheck()) {
        SCOPED_TRACE(race.course + " level " + std::to_string(race.level) + " seed " +
                     std::to_string(race.seed));
        const Recorded first = sailWithAutopilot(race.course, race.level, race.seed);
        // A timeout is a race as well: the autopilot misses now and then, and its replay must hold too.
        EXPECT_TRUE(first.replay.result.status == RACE_TERMINATED_WITH_SUCCESS ||
                    first.replay.result.status == RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT);
        ASSERT_EQ(first.trace.size(), first.replay.result.steps);
        std::string error;
        const std::optional<ZReplay> read = ZReplayCodec::decode(ZReplayCodec::encode(first.replay), error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(*read, first.replay);

        const Recorded again = sailAgain(*read);
        ASSERT_EQ(again.trace.size(), first.trace.size());
        for (size_t step = 0; step < first.trace.size(); ++step) {
            ASSERT_EQ(again.trace[step], first.trace[step]) << "first differs at step " << step;
        }
        EXPECT_EQ(again.replay.result, first.replay.result);
        EXPECT_EQ(again.replay.commands, first.replay.commands);
        EXPECT_EQ(read->firstDifferingStep(again.replay), std::nullopt);
    }
}

TEST(Replay, AChangedCommandOrClaimIsCaughtAtTheStepWhereItShows) {
    const Recorded recorded = sailWithAutopilot("Triangle", 1, 11);
    ASSERT_GT(recorded.replay.commands.size(), 100u);

    ZReplay changedCommand = recorded.replay;
    ZReplay::Command& command = changedCommand.commands[changedCommand.commands.size() / 2];
    command.command = command.command > 0.f ? -5.f : 5.f;
    const std::optional<uint64_t> caught =
        changedCommand.firstDifferingStep(sailAgain(changedCommand).replay);
    ASSERT_TRUE(caught);
    // At the first checkpoint after the step that the changed command turned the boat in.
    EXPECT_GT(*caught, command.step);
    EXPECT_LE(*caught, command.step + 1 + ZReplay::kCheckpointSteps);

    ZReplay changedTime = recorded.replay;
    changedTime.result.timeSteps -= 25;
    EXPECT_EQ(changedTime.firstDifferingStep(sailAgain(changedTime).replay), changedTime.result.steps);

    ZReplay changedSeed = recorded.replay;
    changedSeed.raceSeed += 1;
    const std::optional<uint64_t> seedCaught = changedSeed.firstDifferingStep(sailAgain(changedSeed).replay);
    ASSERT_TRUE(seedCaught);
    // The first event's draw at step 0 already shifts the wind.
    EXPECT_EQ(*seedCaught, ZReplay::kCheckpointSteps);
}

TEST(ReplayRecording, KeepsEachChangeOfTheCommandBitForBitAndAHashEverySecond) {
    ZReplay replay;
    const float commands[] = {0.f, 0.f, 2.5f, 2.5f, -0.f, -0.f, 0.f, -10.f};
    for (uint64_t step = 0; step < 8; ++step) replay.recordStep(step, commands[step], 1000 + step);
    const std::vector<ZReplay::Command> expected = {{2, 2.5f}, {4, -0.f}, {6, 0.f}, {7, -10.f}};
    ASSERT_EQ(replay.commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(replay.commands[i].step, expected[i].step);
        EXPECT_EQ(std::signbit(replay.commands[i].command), std::signbit(expected[i].command));
    }
    EXPECT_EQ(replay.commandAt(0), 0.f);
    EXPECT_EQ(replay.commandAt(3), 2.5f);
    EXPECT_TRUE(std::signbit(replay.commandAt(5)));
    EXPECT_EQ(replay.commandAt(1000), -10.f);
    for (uint64_t step = 8; step < 60; ++step) replay.recordStep(step, -10.f, 1000 + step);
    EXPECT_EQ(replay.checkpoints, (std::vector<uint32_t>{1024, 1049}));
}

ZReplay smallReplay() {
    ZReplay replay;
    replay.courseName = "Basic";
    replay.courseHash = 0x0123456789abcdefULL;
    replay.level = 2;
    replay.raceSeed = 123456789;
    replay.build = "brisavel test";
    for (uint64_t step = 0; step < 60; ++step) {
        replay.recordStep(step, static_cast<float>(step / 10) - 2.5f, step * 0x9e3779b97f4a7c15ULL);
    }
    replay.result = ZReplay::Result{RACE_TERMINATED_WITH_SUCCESS, 55, 4, 60, 0xfeedULL};
    return replay;
}

// A best-ten row shows only its own race: the replay kept with a result reads back when it claims a
// success in that very time (55 steps of 0.04 s: 2.2 s), and is refused, with the reason, otherwise.
TEST(ScoreReplay, ReadsOnlyTheRaceOfItsOwnResult) {
    const ZReplay replay = smallReplay();
    ZReplay timedOut = replay;
    timedOut.result.status = RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT;
    const struct {
        timeval time;
        std::string bytes;
        bool reads;
    } cases[] = {
        {{2, 200000}, ZReplayCodec::encode(replay), true},
        {{2, 240000}, ZReplayCodec::encode(replay), false},
        {{2, 200000}, ZReplayCodec::encode(timedOut), false},
        {{2, 200000}, ZReplayCodec::encode(replay).substr(0, 40), false},
        {{2, 200000}, "", false},
    };
    for (const auto& c : cases) {
        ZScore* score = ZScore::create(c.time);
        score->setReplayBytes(c.bytes);
        std::string why;
        const std::optional<ZReplay> read = ZScoreReplay::read(*score, why);
        EXPECT_EQ(read.has_value(), c.reads) << c.time.tv_usec << " " << c.bytes.size();
        EXPECT_EQ(why.empty(), c.reads) << why;
        if (read) {
            EXPECT_EQ(*read, replay);
        }
    }
    eng::ReleasePool::drain();
}

TEST(ReplayCodec, ReadsBackWhatItWroteAndRefusesEveryCutOrDamage) {
    const ZReplay replay = smallReplay();
    const std::string bytes = ZReplayCodec::encode(replay);
    std::string error;
    const std::optional<ZReplay> read = ZReplayCodec::decode(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, replay);

    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(ZReplayCodec::decode(bytes.substr(0, length), error)) << "cut to " << length << " bytes";
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
        // Refused, or (a change in the packing's unused bits) the same replay: never another race.
        const std::optional<ZReplay> readDamaged = ZReplayCodec::decode(damaged, error);
        EXPECT_TRUE(!readDamaged || *readDamaged == replay) << "byte " << at << " changed";
    }
    std::string newer = bytes;
    newer[4] = 2;
    EXPECT_FALSE(ZReplayCodec::decode(newer, error));
    EXPECT_EQ(error, "a replay of version 2, which this program does not read");
}

// Contents that claim more than they hold, or what no race records, are refused before anything is
// allocated for them.
TEST(ReplayCodec, RefusesContentOutOfWhatARaceRecords) {
    struct Case {
        const char* what;
        void (*change)(ZReplay&);
        const char* error;
    };
    const Case cases[] = {
        {"no course name", [](ZReplay& r) { r.courseName.clear(); },
         "the course, level, seed or build is malformed"},
        {"a level of 100", [](ZReplay& r) { r.level = 100; },
         "the course, level, seed or build is malformed"},
        {"a status of 5", [](ZReplay& r) { r.result.status = 5; }, "the claimed result is malformed"},
        {"more steps than the limit", [](ZReplay& r) { r.result.steps = ZReplayCodec::kMaxSteps + 1; },
         "the claimed result is malformed"},
        {"a command at the last step's end", [](ZReplay& r) { r.commands.back().step = r.result.steps; },
         "helm command 6 is malformed"},
        {"two commands at one step", [](ZReplay& r) { r.commands[1].step = r.commands[0].step; },
         "helm command 2 is malformed"},
        {"a command that is not a number", [](ZReplay& r) { r.commands[0].command = std::nanf(""); },
         "helm command 1 is malformed"},
        {"a checkpoint missing", [](ZReplay& r) { r.checkpoints.pop_back(); },
         "the state checkpoints are malformed"},
        {"fewer steps than its commands", [](ZReplay& r) { r.result.steps = 3; },
         "the number of helm commands is malformed"},
    };
    for (const Case& c : cases) {
        ZReplay replay = smallReplay();
        c.change(replay);
        std::string error;
        EXPECT_FALSE(ZReplayCodec::decode(ZReplayCodec::encode(replay), error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // Counts far beyond the bytes that follow them.
    for (const uint64_t count : {uint64_t{400000}, uint64_t{1} << 62}) {
        ZPackedWriter content;
        content.text("Basic");
        content.fixed64(1);
        content.varint(0);
        content.signedValue(7);
        content.text("");
        content.varint(RACE_TERMINATED_WITH_SUCCESS);
        content.signedValue(100);
        content.varint(4);
        content.varint(ZReplayCodec::kMaxSteps);
        content.fixed64(2);
        content.varint(count);
        content.fixed32(0);
        std::string error;
        EXPECT_FALSE(ZReplayCodec::decodeContent(content.bytes(), error)) << count;
        EXPECT_EQ(error, "the number of helm commands is malformed") << count;
    }
}

// A kill at any moment of a replay file's write leaves the old file or the new one, whole. The child
// writes replays of growing length over one file until it is killed, at a different moment each round.
TEST(ReplayFile, AKillDuringAWriteLeavesTheOldFileOrTheNew) {
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
    TemporaryFolder folder("brisavel-replay-file");
    ASSERT_TRUE(folder.made());
    const std::string path = (folder.folder() / "race.replay").string();
    std::string error;
    ASSERT_TRUE(ZReplayFile::write(path, smallReplay(), error)) << error;
    for (int round = 0; round < 10; ++round) {
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Large enough (a few hundred kilobytes) that a write in place would be caught half done.
            ZReplay replay = smallReplay();
            std::mt19937 random(static_cast<unsigned>(round));
            std::uniform_real_distribution<float> command(-10.f, 10.f);
            for (uint64_t step = 60; step < 100000; ++step) replay.recordStep(step, command(random), step);
            for (uint64_t step = 100000;; ++step) {
                replay.recordStep(step, command(random), step);
                replay.result.steps = step + 1;
                std::string ignored;
                // The parent kills only once a new file has been written, whatever the machine's load.
                if (ZReplayFile::write(path, replay, ignored) && step == 100000) {
                    [[maybe_unused]] const ssize_t sent = ::write(written[1], "w", 1);
                }
            }
        }
        close(written[1]);
        char byte = 0;
        ASSERT_EQ(::read(written[0], &byte, 1), 1);
        close(written[0]);
        usleep(static_cast<useconds_t>(round * 3571));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::optional<ZReplay> file = ZReplayFile::read(path, error);
        ASSERT_TRUE(file) << "round " << round << ": " << error;
        EXPECT_EQ(file->courseName, "Basic");
        EXPECT_GT(file->result.steps, 100000u) << "round " << round << ": a new file";
    }
}

}  // namespace
