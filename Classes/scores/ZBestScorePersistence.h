// The ten best results of one course, fastest first, kept in the settings store under
// "<name>-userdata-bestScore<slot>-<field>" for slots 0 to 9 (fields scoreSaved, raceTime-seconds,
// raceTime-milliseconds — which holds microseconds — and playerName), each entry's replay in the table
// "bestScoreReplays" under "<name>-<slot>" (entries saved before replays were kept have none).
// A save is one transaction of the store that reads the stored list, merges the new result into it and
// writes it back: a kill or a power loss leaves the old list or the new one, and another instance of the
// game saving to the same folder loses none of its results.
#pragma once

#include <sys/time.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SettingsStore.h"

class ZScore;

class ZBestScorePersistence : public eng::Ref {
public:
    static constexpr int MAX_BEST_SCORES = 10;
    static constexpr const char* kReplayTable = "bestScoreReplays";

    // A list for `name` (a static text, not copied), loaded from the store, autoreleased.
    static ZBestScorePersistence* createPersistence(const char* name);

    bool init(const char* name);

    const std::vector<eng::RefPtr<ZScore>>& bestScores() const { return m_bestScores; }
    const char* bestScoreName() const { return m_bestScoreName; }
    // Whether `score` would enter the list: a free place, or strictly faster than the tenth.
    bool isBestScore(const ZScore* score) const;
    // Inserts `score` (the list keeps this very object; set its name first) into the list as stored now,
    // keeps the ten best and writes the list. A time equal to stored ones goes after them. False when
    // the list could not be stored (logged once): the result then stays in this list for the run, and
    // the next save that succeeds stores it too.
    bool saveBestScore(ZScore* score);
    // The same save in a background transaction of the store, so that the frame does not wait for the
    // disk; the list changes only in finishBackgroundSave(), once the result has finished.
    std::shared_ptr<const eng::SettingsStore::BackgroundResult> saveBestScoreInBackground(ZScore* score);
    // Takes the outcome of the last background save once it has finished: the list as stored, or this
    // list with the result kept for the run as saveBestScore() leaves it. Whether it was stored (false,
    // changing nothing, while no background save has finished).
    bool finishBackgroundSave();
    // Writes all ten slots as one transaction and flushes the store; whether they were stored.
    bool writeBestScoresInPersistence();
    // Replaces the list by the flagged slots, in slot order.
    void reloadBestScoresFromPersistence();

    static std::string storageKey(const char* name, int slot, const char* suffix);
    static std::string replayKey(const char* name, int slot);

private:
    using Scores = std::vector<eng::RefPtr<ZScore>>;
    // A result as plain values, which a background transaction may hold: `candidate` is its place in
    // the save's candidates, -1 for one read from the store.
    struct Entry {
        timeval time;
        std::string playerName;
        std::string replayBytes;
        int candidate;
    };
    using Entries = std::vector<Entry>;

    // The flagged slots of `name` in slot order; a time out of range reads as the default, 0.
    static Entries readList(const eng::SettingsStore& store, const char* name);
    // The slots and their replays, in the caller's transaction: a slot's replay moves with its entry,
    // and a slot without one has none left from an entry that was there before. False when a replay
    // could not be written (the transaction then stores nothing).
    static bool writeList(eng::SettingsStore& store, const char* name, const Entries& entries);
    // Inside a transaction: the stored list with `candidates` merged into it (in `merged`), written
    // back; whether it was written whole.
    static bool mergeAndWrite(eng::SettingsStore& store, const char* name, const Entries& candidates,
                              Entries& merged);
    // Starts a save of `score`: its candidates, as entries.
    Entries startSave(ZScore* score);
    // The list after the save, whether stored or not.
    bool settleSave(bool stored);
    // The scores of `entries`: a candidate as the very object, one read from the store as a new one.
    static Scores scoresOf(const Entries& entries, const Scores& candidates);

    const char* m_bestScoreName = "";
    std::vector<eng::RefPtr<ZScore>> m_bestScores;
    // Results of this run that could not be stored: each later save tries them again.
    Scores m_unsaved;
    // The last save started: what it stores (this run's unsaved results, then the new one) and, once
    // its transaction has run, the list it wrote (plain values, which its thread fills).
    Scores m_candidates;
    std::shared_ptr<Entries> m_written;
    std::shared_ptr<const eng::SettingsStore::BackgroundResult> m_backgroundSave;
};
