/*
 * Saves race times into a course's list and reads them back, both through list objects and through
 * the raw keys and blobs of the settings store. A list loads its entries when createPersistence
 * makes it and does not follow later writes by others, so a test that checks what was stored makes
 * a second list for the same course. A plain save merges with the store and updates the list at
 * once, while a background save leaves the list alone until its result is taken.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/WebSkip.h"
#include "game/race_fixtures.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"

namespace {

// Helpers shared by the tests: a score from a time and a name, a list filled to its limit, and the
// names in list order, which let a whole ranking be compared in one expectation.
class BestTen : public FreshStoreTest {
protected:
    // The second argument goes straight into tv_usec, so it is in microseconds: score(61, 250000,
    // "Ana") is 61.25 s.
    static ZScore* score(long seconds, long microseconds, const std::string& name) {
        ZScore* s = ZScore::create(timeval{seconds, microseconds});
        s->setPlayerName(name);
        return s;
    }

    // Saves 100, 101, … 109 seconds, named p0 … p9.
    static ZBestScorePersistence* fullList() {
        // The times rise with the index, so each save lands at the end and pN sits in slot N. The
        // tenth place is therefore p9 at 109 s, the time a newcomer has to beat.
        ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
        for (int i = 0; i < 10; ++i) {
            list->saveBestScore(score(100 + i, 0, "p" + std::to_string(i)));
        }
        return list;
    }

    static std::vector<std::string> names(const ZBestScorePersistence* list) {
        std::vector<std::string> result;
        for (const eng::RefPtr<ZScore>& s : list->bestScores()) {
            result.push_back(s->playerName());
        }
        return result;
    }
};

TEST_F(BestTen, EmptyStoreGivesEmptyListThatTakesAnyTime) {
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    EXPECT_TRUE(list->bestScores().empty());
    EXPECT_STREQ(list->bestScoreName(), "Basic");
    // With fewer than ten entries there is no tenth time to beat, so even 99 min 59.999999 s
    // qualifies.
    EXPECT_TRUE(list->isBestScore(score(5999, 999999, "slow")));
}

// b and c share their 120 seconds and differ by one microsecond, and the slower is saved first.
// The expected order fails if only whole seconds are compared or if entries stay in the order of
// saving.
TEST_F(BestTen, SavesFastestFirstWhateverTheOrderOfSaving) {
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    list->saveBestScore(score(120, 5, "c"));
    list->saveBestScore(score(90, 0, "a"));
    list->saveBestScore(score(120, 4, "b"));
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(BestTen, TimeEqualToTheTenthIsNotABestScoreButOneMicrosecondFasterIs) {
    ZBestScorePersistence* list = fullList();
    EXPECT_FALSE(list->isBestScore(score(109, 0, "equal")));
    EXPECT_FALSE(list->isBestScore(score(109, 1, "slower")));
    // One microsecond under p9's 109 s but still behind p8's 108 s, so the save must push p9 out
    // and put this score last, leaving the front as it was.
    ZScore* faster = score(108, 999999, "faster");
    ASSERT_TRUE(list->isBestScore(faster));

    EXPECT_TRUE(list->saveBestScore(faster));
    ASSERT_EQ(list->bestScores().size(), 10u);
    EXPECT_EQ(list->bestScores().back()->playerName(), "faster");
    EXPECT_EQ(list->bestScores().front()->playerName(), "p0");
}

// 102 s ties with p2. The earlier holder of a time keeps its place, so the new score goes to index
// 3, p3 to p8 each move down one, and p9 falls off the end.
TEST_F(BestTen, TiedTimeGoesAfterTheStoredOneAndTheOldTenthLeaves) {
    ZBestScorePersistence* list = fullList();
    list->saveBestScore(score(102, 0, "new"));
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"p0", "p1", "p2", "new", "p3", "p4", "p5", "p6", "p7", "p8"}));
}

// The tie rule puts the new 109 s behind p9, in eleventh place, and the cut to ten removes it.
// This agrees with isBestScore, which refuses a time equal to the tenth.
TEST_F(BestTen, SavingANewTimeEqualToAFullListsTenthDropsTheNewOne) {
    ZBestScorePersistence* list = fullList();
    list->saveBestScore(score(109, 0, "late"));
    EXPECT_EQ(list->bestScores().size(), 10u);
    EXPECT_EQ(list->bestScores().back()->playerName(), "p9");
}

TEST_F(BestTen, FlagsOnlyTheOccupiedSlotsUnderTheCourseKeys) {
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    list->saveBestScore(score(61, 250000, "Ana"));
    list->saveBestScore(score(60, 0, "Bo"));
    list->saveBestScore(score(62, 0, "Cy"));
    for (int slot = 0; slot < 10; ++slot) {
        const std::string key = "Basic-userdata-bestScore" + std::to_string(slot) + "-scoreSaved";
        // The default is the opposite of the expected value, so a key that was never written fails
        // the check. Slots 0 to 2 must hold a stored true, and slots 3 to 9 a stored false rather
        // than nothing.
        EXPECT_EQ(store().getBoolForKey(key, slot >= 3), slot < 3) << key;
    }
    // Sorted, the list is Bo 60 s, Ana 61.25 s, Cy 62 s, so slot 1 is Ana although she was saved
    // first. The key ending in milliseconds holds the microsecond part, 250000 here.
    EXPECT_EQ(store().getIntegerForKey("Basic-userdata-bestScore1-raceTime-seconds"), 61);
    EXPECT_EQ(store().getIntegerForKey("Basic-userdata-bestScore1-raceTime-milliseconds"), 250000);
    EXPECT_EQ(store().getStringForKey("Basic-userdata-bestScore1-playerName"), "Ana");
    // Another course's keys are untouched.
    EXPECT_FALSE(store().getBoolForKey("Triangle-userdata-bestScore0-scoreSaved"));
}

TEST_F(BestTen, ReloadGivesTheSameListDownToTheMicrosecond) {
    ZBestScorePersistence* list = fullList();
    // 100.000001 s ranks between p0 and p1 and drops p9. Any rounding in the store would turn it
    // into 100 s, which the tv_usec comparison below would show.
    list->saveBestScore(score(100, 1, "micro"));
    ZBestScorePersistence* reloaded = ZBestScorePersistence::createPersistence("Basic");
    ASSERT_EQ(reloaded->bestScores().size(), list->bestScores().size());
    for (size_t i = 0; i < list->bestScores().size(); ++i) {
        EXPECT_EQ(reloaded->bestScores()[i]->raceTime().tv_sec, list->bestScores()[i]->raceTime().tv_sec);
        EXPECT_EQ(reloaded->bestScores()[i]->raceTime().tv_usec, list->bestScores()[i]->raceTime().tv_usec);
        EXPECT_EQ(reloaded->bestScores()[i]->playerName(), list->bestScores()[i]->playerName());
    }
}

// The load takes slots in order and does not sort: 50 s stays ahead of the 0 s entry. Slot 1 is
// passed over because its flag is missing, despite its time of 1 s, and slot 2 closes the gap at
// index 1 with a zero time and an empty name.
TEST_F(BestTen, ReloadKeepsTheStoredOrderSkipsUnflaggedSlotsAndDefaultsMissingFields) {
    store().setBoolForKey("Basic-userdata-bestScore0-scoreSaved", true);
    store().setIntegerForKey("Basic-userdata-bestScore0-raceTime-seconds", 50);
    store().setStringForKey("Basic-userdata-bestScore0-playerName", "slow first");
    store().setIntegerForKey("Basic-userdata-bestScore1-raceTime-seconds", 1);  // flag missing
    store().setBoolForKey("Basic-userdata-bestScore2-scoreSaved", true);        // only the flag

    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    ASSERT_EQ(list->bestScores().size(), 2u);
    EXPECT_EQ(list->bestScores()[0]->raceTime().tv_sec, 50);
    EXPECT_EQ(list->bestScores()[0]->playerName(), "slow first");
    EXPECT_EQ(list->bestScores()[1]->raceTime().tv_sec, 0);
    EXPECT_EQ(list->bestScores()[1]->raceTime().tv_usec, 0);
    EXPECT_EQ(list->bestScores()[1]->playerName(), "");
}

TEST_F(BestTen, EachListHoldsItsOwnCopyAndALaterListSeesTheSave) {
    ZBestScorePersistence* first = ZBestScorePersistence::createPersistence("Triangle");
    // Made before the save, so it stays empty afterwards. Only a list created later reads the new
    // entry, and only under the same course name.
    ZBestScorePersistence* second = ZBestScorePersistence::createPersistence("Triangle");
    first->saveBestScore(score(70, 0, "x"));
    EXPECT_TRUE(second->bestScores().empty());
    EXPECT_EQ(ZBestScorePersistence::createPersistence("Triangle")->bestScores().size(), 1u);
    EXPECT_TRUE(ZBestScorePersistence::createPersistence("Basic")->bestScores().empty());
}

// Two copies of one list (two instances of the game on one folder): each save merges into what the
// other stored, where the copy's own list would have written the other's results away.
TEST_F(BestTen, ASaveFromAStaleCopyKeepsTheResultsStoredSinceItWasLoaded) {
    ZBestScorePersistence* first = ZBestScorePersistence::createPersistence("Triangle");
    ZBestScorePersistence* second = ZBestScorePersistence::createPersistence("Triangle");
    EXPECT_TRUE(first->saveBestScore(score(70, 0, "Alpha")));
    EXPECT_TRUE(second->saveBestScore(score(80, 0, "Bravo")));
    // At this point the first list knows only Alpha, while the store holds Alpha and Bravo. The
    // merge slots 75 s between 70 s and 80 s, and the first list itself takes on Bravo as well.
    EXPECT_TRUE(first->saveBestScore(score(75, 0, "Charlie")));
    const std::vector<std::string> all{"Alpha", "Charlie", "Bravo"};
    EXPECT_EQ(names(first), all);
    EXPECT_EQ(names(ZBestScorePersistence::createPersistence("Triangle")), all);
}

// The background save merges as the one in the frame does (a stale list keeps what another saved
// since; the very score object is listed); the list changes only once its result is taken.
TEST_F(BestTen, ABackgroundSaveMergesWithTheStoreAndChangesTheListOnlyWhenTaken) {
    ZBestScorePersistence* first = ZBestScorePersistence::createPersistence("Triangle");
    ZBestScorePersistence* second = ZBestScorePersistence::createPersistence("Triangle");
    EXPECT_FALSE(first->finishBackgroundSave()) << "no save to take";
    EXPECT_TRUE(first->saveBestScore(score(70, 0, "Alpha")));
    ZScore* bravo = score(60, 0, "Bravo");
    // The second list was loaded before Alpha was stored, so the result can contain Alpha only if
    // the background save reads the store again.
    const auto result = second->saveBestScoreInBackground(bravo);
    EXPECT_TRUE(names(second).empty()) << "nothing listed before the result is taken";
    // The save runs outside this call, so the test waits for it before looking at the result. The
    // finished state and the stored outcome are known here, but the list still changes only at
    // finishBackgroundSave.
    store().waitForBackgroundTransactions();
    ASSERT_TRUE(result->finished());
    EXPECT_TRUE(result->stored());
    EXPECT_TRUE(second->finishBackgroundSave());
    EXPECT_EQ(names(second), (std::vector<std::string>{"Bravo", "Alpha"}));
    // Compares pointers, not names: the listed entry must be the object passed in, not a copy
    // rebuilt from the stored fields.
    EXPECT_EQ(second->bestScores().front().get(), bravo);
    EXPECT_EQ(names(ZBestScorePersistence::createPersistence("Triangle")),
              (std::vector<std::string>{"Bravo", "Alpha"}));
}

// Three processes on one folder, each saving three times, interleaved as the lock lets them.
TEST_F(BestTen, ThreeInstancesSavingAtOnceLoseNoResult) {
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
    eng::SettingsStore::resetInstance();  // no connection crosses the fork
    std::vector<pid_t> children;
    for (int instance = 0; instance < 3; ++instance) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child builds its list after the fork, so it opens the store for itself. Its
            // course name is used by no other test here.
            ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Quad");
            bool stored = true;
            for (int save = 0; save < 3; ++save) {
                // The save stands left of the && so that it runs even after an earlier one failed.
                // The times are 100 + 3 * save + instance, so instance 1's last save is 107 s. The
                // nine times, 100 to 108 s, are all different and fit within ten places, so a
                // missing name can only be a lost save.
                stored =
                    list->saveBestScore(score(100 + save * 3 + instance, 0,
                                              "i" + std::to_string(instance) + "s" + std::to_string(save))) &&
                    stored;
            }
            // _exit ends the child without running the rest of the test program or its exit
            // handlers. A failed expectation in the child would not reach the parent, so the exit
            // status carries the outcome.
            _exit(stored ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // WIFEXITED comes first because the exit status means something only for a child that
        // ended by itself and not by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> expected;
    // Save is the outer loop because it weighs three seconds and the instance only one: i0s0,
    // i1s0, i2s0, then i0s1 and so on, whatever order the processes ran in.
    for (int save = 0; save < 3; ++save)
        for (int instance = 0; instance < 3; ++instance)
            expected.push_back("i" + std::to_string(instance) + "s" + std::to_string(save));
    EXPECT_EQ(names(ZBestScorePersistence::createPersistence("Quad")), expected);
}

// A store another writer holds locked (past the wait), or a data folder that cannot hold a file: the
// save says it failed, the result stays in the list for the run, and a later save stores it.
TEST_F(BestTen, AFailedSaveIsSaidKeptForTheRunAndStoredByTheNextSave) {
    captureLog();
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    list->retain();
    // A second connection to the same file. Its transaction holds the lock while the lambda runs,
    // so the save made inside it, through the list's own connection, cannot write.
    auto other = eng::SettingsStore::openAt(store().path());
    // Starts as true so that the false expected below can come only from the save itself.
    bool saved = true;
    ASSERT_TRUE(other->transaction([&] {
        saved = list->saveBestScore(score(90, 0, "locked out"));
        return true;
    }));
    EXPECT_FALSE(saved);
    EXPECT_EQ(names(list), std::vector<std::string>{"locked out"});
    EXPECT_TRUE(ZBestScorePersistence::createPersistence("Basic")->bestScores().empty());
    // The failure must be logged exactly once: silence would hide it, and repeated lines would
    // fail the count too.
    EXPECT_EQ(std::count_if(
                  m_log.begin(), m_log.end(),
                  [](const std::string& line) { return line.find("Settings store") != std::string::npos; }),
              1);

    // The next save writes the whole list, so the 90 s result kept in memory reaches the store
    // together with the new 95 s one.
    EXPECT_TRUE(list->saveBestScore(score(95, 0, "later")));
    EXPECT_EQ(names(ZBestScorePersistence::createPersistence("Basic")),
              (std::vector<std::string>{"locked out", "later"}));
    list->release();
}

// Each part is judged alone: a bad microsecond count leaves the 50 s as they are, and negative
// seconds leave the 20 µs. The valid range of microseconds ends at 999999, so 1000000 reads as 0
// and is not carried into the seconds.
TEST_F(BestTen, StoredTimesOutOfRangeReadAsZeroNeverAsTheirValue) {
    const struct {
        int seconds;
        int microseconds;
        long readSeconds;
        long readMicroseconds;
    } cases[] = {{50, -1, 50, 0}, {50, 1000000, 50, 0}, {-5, 20, 0, 20}, {50, 999999, 50, 999999}};
    for (const auto& c : cases) {
        store().setBoolForKey("Basic-userdata-bestScore0-scoreSaved", true);
        store().setIntegerForKey("Basic-userdata-bestScore0-raceTime-seconds", c.seconds);
        store().setIntegerForKey("Basic-userdata-bestScore0-raceTime-milliseconds", c.microseconds);
        // A new list for each case, because the stored values are read only when the list is made.
        ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
        ASSERT_EQ(list->bestScores().size(), 1u);
        EXPECT_EQ(list->bestScores()[0]->raceTime().tv_sec, c.readSeconds)
            << c.seconds << " " << c.microseconds;
        EXPECT_EQ(list->bestScores()[0]->raceTime().tv_usec, c.readMicroseconds)
            << c.seconds << " " << c.microseconds;
    }
    // A time stored as a string is of the wrong type: it reads as the default.
    store().setStringForKey("Basic-userdata-bestScore0-raceTime-seconds", "61");
    EXPECT_EQ(ZBestScorePersistence::createPersistence("Basic")->bestScores()[0]->raceTime().tv_sec, 0);
}

TEST_F(BestTen, TheListKeepsTheSavedScoreObjectAlive) {
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    // Draining the pool below would otherwise free the list along with the score, so the test
    // holds its own reference until the release at the end.
    list->retain();
    ZScore* saved = score(80, 0, "kept");
    list->saveBestScore(saved);
    // Gives up the pool's reference to the score. From here only the list's RefPtr keeps it alive,
    // which the two reads through the old pointer rely on.
    eng::ReleasePool::drain();
    EXPECT_EQ(list->bestScores().front().get(), saved);
    EXPECT_EQ(saved->playerName(), "kept");
    list->release();
}

// Each entry's replay (opaque bytes here) goes where its entry goes: saving a faster time moves every
// slower entry's replay down a slot with it, the dropped tenth takes its replay away, and a slot
// whose new entry has none keeps nothing of the entry before.
TEST_F(BestTen, ReplaysMoveWithTheirEntriesAndLeaveWithThem) {
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    for (int i = 0; i < 10; ++i) {
        ZScore* s = score(100 + i, 0, "p" + std::to_string(i));
        s->setReplayBytes("replay of p" + std::to_string(i));
        list->saveBestScore(s);
    }
    list->saveBestScore(score(100, 500000, "no replay"));
    ZScore* fastest = score(50, 0, "fastest");
    fastest->setReplayBytes("replay of fastest");
    list->saveBestScore(fastest);

    // The 100.5 s entry went in behind p0 and pushed out p9, then the 50 s one went in front and
    // pushed out p8. That leaves fastest, p0, the entry without a replay, then p1 to p7.
    const std::vector<std::string> expected{"replay of fastest", "replay of p0", "",
                                            "replay of p1",      "replay of p2", "replay of p3",
                                            "replay of p4",      "replay of p5", "replay of p6",
                                            "replay of p7"};
    std::vector<std::string> reloaded;
    for (const eng::RefPtr<ZScore>& s : ZBestScorePersistence::createPersistence("Basic")->bestScores()) {
        reloaded.push_back(s->replayBytes());
    }
    EXPECT_EQ(reloaded, expected);
    // Reads the blobs directly, slot by slot. Slot 2 held p1's replay before the last save, so a
    // blob that was not removed when the entry without one moved in would show up here.
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(
            store()
                .getBlob(ZBestScorePersistence::kReplayTable, ZBestScorePersistence::replayKey("Basic", slot))
                .value_or(""),
            expected[static_cast<size_t>(slot)])
            << slot;
    }
    EXPECT_FALSE(store().getBlob(ZBestScorePersistence::kReplayTable, "Triangle-0"));
}

// A list stored before replays were kept (no replay table in the file) reads whole, without replays,
// and its first save keeps its entries.
TEST_F(BestTen, AListStoredBeforeReplaysReadsAndSavesWithoutThem) {
    store().setBoolForKey("Basic-userdata-bestScore0-scoreSaved", true);
    store().setIntegerForKey("Basic-userdata-bestScore0-raceTime-seconds", 80);
    store().setStringForKey("Basic-userdata-bestScore0-playerName", "old");
    ZBestScorePersistence* list = ZBestScorePersistence::createPersistence("Basic");
    ASSERT_EQ(list->bestScores().size(), 1u);
    EXPECT_EQ(list->bestScores()[0]->replayBytes(), "");

    // The faster time moves the old entry from slot 0 to slot 1. The new replay has to stay in
    // slot 0, and the old entry must not pick it up.
    ZScore* faster = score(70, 0, "new");
    faster->setReplayBytes("bytes");
    EXPECT_TRUE(list->saveBestScore(faster));
    const ZBestScorePersistence* reloaded = ZBestScorePersistence::createPersistence("Basic");
    EXPECT_EQ(names(reloaded), (std::vector<std::string>{"new", "old"}));
    EXPECT_EQ(reloaded->bestScores()[0]->replayBytes(), "bytes");
    EXPECT_EQ(reloaded->bestScores()[1]->replayBytes(), "");
}

}  // namespace
