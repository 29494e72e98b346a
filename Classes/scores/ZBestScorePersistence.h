// The ten best results of one course, fastest first, kept in the settings store under
// "<name>-userdata-bestScore<slot>-<field>" for slots 0 to 9 (fields scoreSaved, raceTime-seconds,
// raceTime-milliseconds — which holds microseconds — and playerName).
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"

class ZScore;

class ZBestScorePersistence : public eng::Ref {
public:
    static constexpr int MAX_BEST_SCORES = 10;

    // A list for `name` (a static text, not copied), loaded from the store, autoreleased.
    static ZBestScorePersistence* createPersistence(const char* name);

    bool init(const char* name);

    const std::vector<eng::RefPtr<ZScore>>& bestScores() const { return m_bestScores; }
    const char* bestScoreName() const { return m_bestScoreName; }
    // Whether `score` would enter the list: a free place, or strictly faster than the tenth.
    bool isBestScore(const ZScore* score) const;
    // Inserts `score` (the list keeps this very object; set its name first), keeps the ten best and
    // writes the list. A time equal to stored ones goes after them.
    bool saveBestScore(ZScore* score);
    // Writes all ten slots and flushes the store.
    void writeBestScoresInPersistence();
    // Replaces the list by the flagged slots, in slot order.
    void reloadBestScoresFromPersistence();

    static std::string storageKey(const char* name, int slot, const char* suffix);

private:
    const char* m_bestScoreName = "";
    std::vector<eng::RefPtr<ZScore>> m_bestScores;
};
