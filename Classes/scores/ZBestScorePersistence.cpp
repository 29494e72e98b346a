/*
 * Keeps a course's best results in memory and merges new ones into the stored list. Both kinds of
 * save take the same path: startSave() gathers the candidates as plain values, mergeAndWrite()
 * reads, merges and writes inside a transaction, and settleSave() brings the list in memory in
 * line with the outcome. The direct save does all three in one call; the background save leaves
 * the last to finishBackgroundSave(), which the caller must call until the transaction has
 * finished. Results that could not be stored wait in m_unsaved and join the next save.
 */
#include "scores/ZBestScorePersistence.h"

#include <algorithm>
#include <cstdio>

#include "engine/SettingsStore.h"
#include "scores/ZScore.h"

namespace {
constexpr const char* kScoreSaved = "scoreSaved";
constexpr const char* kSeconds = "raceTime-seconds";
constexpr const char* kMicroseconds = "raceTime-milliseconds";
constexpr const char* kPlayerName = "playerName";
constexpr int kMaxMicroseconds = 999999;

// Sorts by time, keeping tied results in their order, and keeps the ten best.
template <typename List, typename TimeOf>
void keepTheBest(List& list, TimeOf timeOf) {
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return ZScore::isFaster(timeOf(a), timeOf(b)); });
    if (list.size() > static_cast<size_t>(ZBestScorePersistence::MAX_BEST_SCORES)) {
        list.resize(static_cast<size_t>(ZBestScorePersistence::MAX_BEST_SCORES));
    }
}
}  // namespace

ZBestScorePersistence* ZBestScorePersistence::createPersistence(const char* name) {
    return eng::createAndInit(new ZBestScorePersistence(), name);
}

bool ZBestScorePersistence::init(const char* name) {
    m_bestScoreName = name;
    m_bestScores.clear();
    reloadBestScoresFromPersistence();
    return true;
}

std::string ZBestScorePersistence::storageKey(const char* name, int slot, const char* suffix) {
    char key[256];
    // A key longer than 255 characters would be cut short, so course names must stay well below
    // that.
    std::snprintf(key, sizeof key, "%s-userdata-bestScore%d-%s", name, slot, suffix);
    return key;
}

std::string ZBestScorePersistence::replayKey(const char* name, int slot) {
    return std::string(name) + "-" + std::to_string(slot);
}

bool ZBestScorePersistence::isBestScore(const ZScore* score) const {
    if (m_bestScores.size() < static_cast<size_t>(MAX_BEST_SCORES)) {
        return true;
    }
    // A time equal to the tenth does not enter, which agrees with the merge: there the newcomer is
    // sorted behind its equal and cut off. The answer rests on the list in memory, not on what
    // another instance has stored since.
    return ZScore::isFaster(score->raceTime(), m_bestScores.back()->raceTime());
}

bool ZBestScorePersistence::saveBestScore(ZScore* score) {
    const Entries candidates = startSave(score);
    eng::SettingsStore& store = eng::SettingsStore::instance();
    const bool stored =
        store.transaction([&] { return mergeAndWrite(store, m_bestScoreName, candidates, *m_written); });
    if (stored) store.flush();
    return settleSave(stored);
}

std::shared_ptr<const eng::SettingsStore::BackgroundResult> ZBestScorePersistence::saveBestScoreInBackground(
    ZScore* score) {
    const Entries candidates = startSave(score);
    // Plain values only: the transaction runs on the store's writer thread.
    m_backgroundSave = eng::SettingsStore::instance().transactionInBackground(
        [name = m_bestScoreName, candidates, written = m_written](eng::SettingsStore& store) {
            return mergeAndWrite(store, name, candidates, *written);
        });
    return m_backgroundSave;
}

bool ZBestScorePersistence::finishBackgroundSave() {
    // settleSave() drops the pointer, so a second call for the same save returns false as well.
    if (!m_backgroundSave || !m_backgroundSave->finished()) return false;
    return settleSave(m_backgroundSave->stored());
}

ZBestScorePersistence::Entries ZBestScorePersistence::startSave(ZScore* score) {
    // The new score must come last: settleSave() finds it with back(). After two failed saves the
    // candidates are those two at 0 and 1 and the new score at 2.
    m_candidates = m_unsaved;
    m_candidates.emplace_back(score);
    // A fresh list for each save, so a transaction still running from an earlier one fills its own
    // and not this one.
    m_written = std::make_shared<Entries>();
    Entries candidates;
    // The entry's `candidate` is the size before it is added, hence its own index in m_candidates.
    for (const eng::RefPtr<ZScore>& candidate : m_candidates)
        candidates.push_back({candidate->raceTime(), candidate->playerName(), candidate->replayBytes(),
                              int(candidates.size())});
    return candidates;
}

bool ZBestScorePersistence::mergeAndWrite(eng::SettingsStore& store, const char* name,
                                          const Entries& candidates, Entries& merged) {
    // Read under the write lock: another instance's results saved since this list was loaded stay.
    merged = readList(store, name);
    // Added behind the stored entries so that the stable sort leaves them there on a tie: with 80
    // s and 85 s stored, a new 85 s comes third.
    merged.insert(merged.end(), candidates.begin(), candidates.end());
    keepTheBest(merged, [](const Entry& entry) { return entry.time; });
    return writeList(store, name, merged);
}

bool ZBestScorePersistence::settleSave(bool stored) {
    if (stored) {
        // The earlier unsaved results took part in this merge too. They are now stored or beaten
        // by ten better ones, so none needs another try.
        m_bestScores = scoresOf(*m_written, m_candidates);
        m_unsaved.clear();
    } else {
        // Only the new score is added, since the earlier unsaved ones joined the list when their
        // own saves failed.
        m_bestScores.push_back(m_candidates.back());
        keepTheBest(m_bestScores, [](const eng::RefPtr<ZScore>& score) { return score->raceTime(); });
        m_unsaved.push_back(m_candidates.back());
    }
    m_candidates.clear();
    m_written.reset();
    m_backgroundSave.reset();
    return stored;
}

ZBestScorePersistence::Scores ZBestScorePersistence::scoresOf(const Entries& entries,
                                                              const Scores& candidates) {
    Scores scores;
    for (const Entry& entry : entries) {
        if (entry.candidate >= 0) {
            // The caller's own object goes into the list, so a pointer to the score just saved
            // still matches its row.
            scores.push_back(candidates[size_t(entry.candidate)]);
            continue;
        }
        ZScore* score = ZScore::create(entry.time);
        score->setPlayerName(entry.playerName);
        score->setReplayBytes(entry.replayBytes);
        scores.emplace_back(score);
    }
    return scores;
}

bool ZBestScorePersistence::writeBestScoresInPersistence() {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    Entries entries;
    // This list is written as it stands, without merging in what is stored. The -1 has no effect,
    // as writeList() does not look at it.
    for (const eng::RefPtr<ZScore>& score : m_bestScores)
        entries.push_back({score->raceTime(), score->playerName(), score->replayBytes(), -1});
    const bool stored = store.transaction([&] { return writeList(store, m_bestScoreName, entries); });
    if (stored) store.flush();
    return stored;
}

bool ZBestScorePersistence::writeList(eng::SettingsStore& store, const char* name, const Entries& entries) {
    bool replaysWritten = true;
    // Visits all ten slots even for a shorter list, so entries left from a longer one are switched
    // off. Their time and name keys stay behind, but readList() skips a slot whose flag is false.
    for (int slot = 0; slot < MAX_BEST_SCORES; ++slot) {
        const std::string replay = replayKey(name, slot);
        if (static_cast<size_t>(slot) >= entries.size()) {
            store.setBoolForKey(storageKey(name, slot, kScoreSaved), false);
            store.removeBlob(kReplayTable, replay);
            continue;
        }
        const Entry& entry = entries[static_cast<size_t>(slot)];
        store.setBoolForKey(storageKey(name, slot, kScoreSaved), true);
        store.setIntegerForKey(storageKey(name, slot, kSeconds), static_cast<int>(entry.time.tv_sec));
        store.setIntegerForKey(storageKey(name, slot, kMicroseconds), static_cast<int>(entry.time.tv_usec));
        store.setStringForKey(storageKey(name, slot, kPlayerName), entry.playerName);
        // Without the removal, this entry would inherit the replay of the one that held the slot
        // before.
        if (entry.replayBytes.empty()) {
            store.removeBlob(kReplayTable, replay);
        } else if (!store.setBlob(kReplayTable, replay, entry.replayBytes)) {
            replaysWritten = false;
        }
    }
    return replaysWritten;
}

void ZBestScorePersistence::reloadBestScoresFromPersistence() {
    // Entries read from the store all carry -1, so no candidates are needed and each becomes a new
    // score.
    m_bestScores = scoresOf(readList(eng::SettingsStore::instance(), m_bestScoreName), {});
}

ZBestScorePersistence::Entries ZBestScorePersistence::readList(const eng::SettingsStore& store,
                                                               const char* name) {
    Entries entries;
    for (int slot = 0; slot < MAX_BEST_SCORES; ++slot) {
        if (!store.getBoolForKey(storageKey(name, slot, kScoreSaved), false)) {
            // Gaps close up: if only slots 0 and 2 are flagged, they become the first and second
            // entries.
            continue;
        }
        timeval time{0, 0};
        time.tv_sec = std::max(0, store.getIntegerForKey(storageKey(name, slot, kSeconds), 0));
        const int microseconds = store.getIntegerForKey(storageKey(name, slot, kMicroseconds), 0);
        // Seconds and microseconds are checked apart: 85 s with a stored 1000000 reads as 85 s
        // exactly, while 999999 is kept.
        time.tv_usec = microseconds >= 0 && microseconds <= kMaxMicroseconds ? microseconds : 0;
        // A missing replay becomes empty bytes, which writeList() turns back into no replay.
        entries.push_back({time, store.getStringForKey(storageKey(name, slot, kPlayerName), ""),
                           store.getBlob(kReplayTable, replayKey(name, slot)).value_or(""), -1});
    }
    return entries;
}
