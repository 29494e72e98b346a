/*
 * Checks the queue of wind changes and floating objects that a race plays out, and the random
 * generator behind it. One group fills the queue and counts or drains it event by event, comparing
 * each effect with the random number it used; another steps the sequence along the race clock and
 * counts events against whole seconds. The generator is passed in on each call, so a fixed seed
 * fixes both the shuffle and the size of each change. Floating objects made on the way must be
 * taken and deleted by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>

#include "game/race_fixtures.h"
#include "race/ZEventSequence.h"
#include "race/ZFloatingObject.h"
#include "race/ZRaceClock.h"
#include "race/ZRandom.h"
#include "race/ZScubaDiver.h"
#include "race/ZStarfish.h"

namespace {

// The u that the race's generator will give next, without moving it on.
float peekNextUniform(const ZRandom& random) {
    // Drawing from a copy leaves the caller's generator where it was, so the event applied next
    // gets this same number.
    ZRandom probe = random;
    return probe.uniform();
}

std::map<ZVaryingType, int> countKinds(const std::vector<ZVaryingType>& queue) {
    std::map<ZVaryingType, int> counts;
    for (ZVaryingType v : queue) {
        ++counts[v];
    }
    return counts;
}

// A level's settings and the queue they should give. The five kinds add up to `size`: 5 + 1 + 1 +
// 11 + 2 = 20 for one block.
struct QueueCase {
    float period;
    int count;
    size_t size;
    int directionChanges, strengthenings, weakenings, divers, starfish;
};

// Readable test names and failure messages.
void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.period << "s/" << c.count;
}

class EventQueue : public FreshStoreTest, public testing::WithParamInterface<QueueCase> {};

TEST_P(EventQueue, HoldsWholeBlocksOfTheLevelsEventCount) {
    const QueueCase& c = GetParam();
    ZEventSequence sequence(c.period, c.count);
    ZRandom random(1);
    sequence.generateVaryingSequence(random);
    ASSERT_EQ(sequence.varyings().size(), c.size);
    std::map<ZVaryingType, int> counts = countKinds(sequence.varyings());
    // Indexing the map yields 0 for a kind that never occurred, which lets the case with an empty
    // queue use the same checks.
    EXPECT_EQ(counts[WIND_DIRECTION_CHANGE], c.directionChanges);
    EXPECT_EQ(counts[WIND_STRENGTHENING], c.strengthenings);
    EXPECT_EQ(counts[WIND_WEAKENING], c.weakenings);
    EXPECT_EQ(counts[SCUBA_DIVER_APPEARANCE], c.divers);
    EXPECT_EQ(counts[STARFISH_APPEARANCE], c.starfish);
}

// Only whole blocks of 20 are queued: 35 events give one block, 40 and 45 give two, and 19 gives
// none. Changing the period from 40 to 35 seconds leaves the queue as it is.
INSTANTIATE_TEST_SUITE_P(
    Levels, EventQueue,
    testing::Values(QueueCase{40.f, 30, 20, 5, 1, 1, 11, 2}, QueueCase{40.f, 35, 20, 5, 1, 1, 11, 2},
                    QueueCase{40.f, 40, 40, 10, 2, 2, 22, 4}, QueueCase{40.f, 45, 40, 10, 2, 2, 22, 4},
                    QueueCase{35.f, 40, 40, 10, 2, 2, 22, 4}, QueueCase{40.f, 19, 0, 0, 0, 0, 0, 0}));

class EventSequence : public FreshStoreTest {};

TEST_F(EventSequence, ShuffleIsFixedByTheRaceSeedAloneAndMixesTheBlock) {
    ZRandom firstRandom(99);
    ZEventSequence first(40.f, 40);
    first.generateVaryingSequence(firstRandom);
    // The launch's generator moving on in between changes nothing.
    srand48(5);
    lrand48();
    ZRandom secondRandom(99);
    ZEventSequence second(40.f, 40);
    second.generateVaryingSequence(secondRandom);
    EXPECT_EQ(first.varyings(), second.varyings());
    ZRandom otherRandom(100);
    ZEventSequence other(40.f, 40);
    other.generateVaryingSequence(otherRandom);
    EXPECT_NE(first.varyings(), other.varyings());

    // Unshuffled, the queue would start with the five direction changes of the first block.
    const std::vector<ZVaryingType>& queue = first.varyings();
    // Five is the number of direction changes in a block, so an unshuffled queue would make this
    // true. The seed is fixed, so the outcome does not vary between runs.
    EXPECT_FALSE(std::all_of(queue.begin(), queue.begin() + 5,
                             [](ZVaryingType v) { return v == WIND_DIRECTION_CHANGE; }));
}

TEST_F(EventSequence, EachWindEventChangesOnlyWhatItNames) {
    ZEventSequence sequence(40.f, 40);
    ZRandom random(20261223);
    EXPECT_FLOAT_EQ(sequence.wind().x, 0.f);
    EXPECT_FLOAT_EQ(sequence.wind().y, -6.f);
    sequence.generateVaryingSequence(random);
    int windEvents = 0;
    while (!sequence.varyings().empty()) {
        // Events are taken from the back of the queue. The kind, the next random number and the
        // old wind must all be read before the event is applied, since applying it changes them.
        const ZVaryingType kind = sequence.varyings().back();
        const float u = peekNextUniform(random);
        const b2Vec2 before = sequence.wind();
        sequence.applyOneVarying(random);
        const b2Vec2 after = sequence.wind();
        // The remainder brings the difference of two angles into the range -pi to pi. Turning from
        // 3.1 to -3.1 gives -6.2 raw, but the real turn is about 0.08.
        const float turn =
            std::remainder(std::atan2(after.y, after.x) - std::atan2(before.y, before.x), 2.f * b2_pi);
        const float strengthChange = after.Length() - before.Length();
        // Taking the object passes it to the caller, so it is deleted here; after a wind event
        // there is none, and deleting null does nothing.
        delete sequence.floatingObjectToAdd();
        switch (kind) {
            case WIND_DIRECTION_CHANGE:
                // The random number maps evenly around zero: u = 0 turns by -pi/8, 0.5 not at all,
                // and 1 by +pi/8.
                EXPECT_NEAR(turn, b2_pi / 8.f * (2.f * u - 1.f), 1e-4f);
                EXPECT_LE(std::fabs(turn), b2_pi / 8.f + 1e-4f);
                EXPECT_NEAR(strengthChange, 0.f, 1e-4f);
                ++windEvents;
                break;
            case WIND_STRENGTHENING:
                // Strength grows by at most 0.3: with u = 0.5 the wind's length rises by 0.15 and
                // its angle stays.
                EXPECT_NEAR(strengthChange, 0.3f * u, 1e-4f);
                EXPECT_NEAR(turn, 0.f, 1e-4f);
                ++windEvents;
                break;
            case WIND_WEAKENING:
                EXPECT_NEAR(strengthChange, -0.3f * u, 1e-4f);
                EXPECT_NEAR(turn, 0.f, 1e-4f);
                ++windEvents;
                break;
            case SCUBA_DIVER_APPEARANCE:
            case STARFISH_APPEARANCE:
                EXPECT_NEAR(strengthChange, 0.f, 1e-4f);
                EXPECT_NEAR(turn, 0.f, 1e-4f);
                break;
        }
    }
    // Two blocks hold 10 direction changes, 2 strengthenings and 2 weakenings.
    EXPECT_EQ(windEvents, 14);
}

TEST_F(EventSequence, AppearanceEventsMakeTheirKindAndAnUntakenObjectIsReplaced) {
    captureLog();
    ZEventSequence sequence(40.f, 40);
    ZRandom random(3);
    sequence.generateVaryingSequence(random);
    int appearances = 0;
    ZVaryingType lastAppearance = WIND_DIRECTION_CHANGE;
    while (!sequence.varyings().empty()) {
        const ZVaryingType kind = sequence.varyings().back();
        if (kind == SCUBA_DIVER_APPEARANCE || kind == STARFISH_APPEARANCE) {
            ++appearances;
            lastAppearance = kind;
        }
        sequence.applyOneVarying(random);
    }
    // Two blocks hold 22 divers and 4 starfish.
    EXPECT_EQ(appearances, 26);
    // No object is taken during the loop, so each appearance after the first replaces a waiting
    // one: 26 appearances make 25 log lines.
    EXPECT_EQ(logCount("Attention: removing floating object not used"), 25u);
    std::unique_ptr<ZFloatingObject> pending(sequence.floatingObjectToAdd());
    ASSERT_NE(pending, nullptr);
    if (lastAppearance == SCUBA_DIVER_APPEARANCE) {
        EXPECT_NE(dynamic_cast<ZScubaDiver*>(pending.get()), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<ZStarfish*>(pending.get()), nullptr);
    }
    // Taking the object clears it from the sequence, so a second call has nothing to give and the
    // object cannot be deleted twice.
    EXPECT_EQ(sequence.floatingObjectToAdd(), nullptr);
}

// Counts the events applied by stepping the sequence on every race step from 0 to `seconds` of the
// race's clock, both included.
int eventsApplied(ZEventSequence& sequence, float seconds) {
    int events = 0;
    size_t previous = sequence.varyings().size();
    ZRaceClock clock;
    ZRandom random(11);
    // The clock is read before it ticks, so step 0 runs at second 0, and `<=` includes the step
    // that falls on `seconds` itself.
    for (long step = 0; step <= ZRaceClock::stepsIn(seconds); ++step) {
        sequence.step(clock.wholeSeconds(), random);
        clock.tick();
        const size_t now = sequence.varyings().size();
        // Comparing for any difference, not just a decrease, also catches a refill: an empty queue
        // is refilled and used in one step, going from 0 to 39, which counts as one event.
        events += now != previous ? 1 : 0;
        previous = now;
        delete sequence.floatingObjectToAdd();
    }
    return events;
}

// A level's settings, how long to run it and the events expected. The interval is period over
// count: 40 / 30 is 1.33 s, and in whole seconds that means events at 0, 2, 4 and so on to 60,
// which makes 31.
struct PaceCase {
    float period;
    int count;
    float seconds;
    int events;
};

// Readable test names and failure messages.
void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << c.period << "s/" << c.count << " for " << c.seconds << "s";
}

class EventPace : public FreshStoreTest, public testing::WithParamInterface<PaceCase> {};

TEST_P(EventPace, ComparesTheIntervalWithWholeSeconds) {
    const PaceCase& c = GetParam();
    ZEventSequence sequence(c.period, c.count);
    EXPECT_EQ(eventsApplied(sequence, c.seconds), c.events);
}

// The race's clock is exact: one event at second 0, then one at each whole second the interval allows.
INSTANTIATE_TEST_SUITE_P(Levels, EventPace,
                         testing::Values(PaceCase{40.f, 40, 60.f, 61},   // one a second, refilled
                                         PaceCase{40.f, 30, 60.f, 31},   // 1.33 s: one every 2 s
                                         PaceCase{35.f, 40, 10.f, 11},   // 0.875 s: one a second
                                         PaceCase{40.f, 40, 0.96f, 1},   // 24 steps: still second 0
                                         PaceCase{40.f, 19, 10.f, 0}));  // no block: nothing at all

TEST_F(EventSequence, FirstStepAppliesAnEventAtOnceAndALongGapGivesJustOne) {
    ZEventSequence sequence(40.f, 40);
    ZRandom random(2);
    sequence.step(0, random);
    // The first step fills the empty queue with 40 events and applies one of them.
    EXPECT_EQ(sequence.varyings().size(), 39u);
    sequence.step(0, random);
    EXPECT_EQ(sequence.varyings().size(), 39u);
    sequence.step(300, random);
    sequence.step(300, random);
    // The jump to second 300 spends one event, not one for each second missed, and the repeated
    // call at the same second spends none.
    EXPECT_EQ(sequence.varyings().size(), 38u);
    delete sequence.floatingObjectToAdd();
}

// The race's generator is lrand48's, written out: the same numbers on every build, for any seed the
// launch's generator can hand a race.
TEST(RaceRandom, DrawsWhatLrand48DrawsForTheSameSeed) {
    // The seeds run from 0 to 0x7fffffff, the largest value lrand48 returns.
    for (const long seed : {0L, 1L, 7L, 20261223L, 0x7fffffffL}) {
        srand48(seed);
        ZRandom random(seed);
        for (int draw = 0; draw < 1000; ++draw) {
            ASSERT_EQ(random.next31(), lrand48()) << "seed " << seed << ", draw " << draw;
        }
    }
    ZRandom random(42);
    for (int draw = 0; draw < 1000; ++draw) {
        const float u = random.uniform();
        ASSERT_GE(u, 0.f);
        // The upper end is included, so code that scales `u` to an index must allow for exactly 1.
        ASSERT_LE(u, 1.f);
    }
}

}  // namespace
