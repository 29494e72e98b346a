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
    std::snprintf(key, sizeof key, "%s-userdata-bestScore%d-%s", name, slot, suffix);
    return key;
}

bool ZBestScorePersistence::isBestScore(const ZScore* score) const {
    if (m_bestScores.size() < static_cast<size_t>(MAX_BEST_SCORES)) {
        return true;
    }
    return ZScore::isFaster(score->raceTime(), m_bestScores.back()->raceTime());
}

bool ZBestScorePersistence::saveBestScore(ZScore* score) {
    m_bestScores.emplace_back(score);
    std::stable_sort(m_bestScores.begin(), m_bestScores.end(),
                     [](const eng::RefPtr<ZScore>& a, const eng::RefPtr<ZScore>& b) {
                         return ZScore::isFaster(a->raceTime(), b->raceTime());
                     });
    if (m_bestScores.size() > static_cast<size_t>(MAX_BEST_SCORES)) {
        m_bestScores.pop_back();
    }
    writeBestScoresInPersistence();
    return true;
}

void ZBestScorePersistence::writeBestScoresInPersistence() {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    for (int slot = 0; slot < MAX_BEST_SCORES; ++slot) {
        if (static_cast<size_t>(slot) >= m_bestScores.size()) {
            store.setBoolForKey(storageKey(m_bestScoreName, slot, kScoreSaved), false);
            continue;
        }
        const ZScore& score = *m_bestScores[static_cast<size_t>(slot)];
        store.setBoolForKey(storageKey(m_bestScoreName, slot, kScoreSaved), true);
        store.setIntegerForKey(storageKey(m_bestScoreName, slot, kSeconds),
                               static_cast<int>(score.raceTime().tv_sec));
        store.setIntegerForKey(storageKey(m_bestScoreName, slot, kMicroseconds),
                               static_cast<int>(score.raceTime().tv_usec));
        store.setStringForKey(storageKey(m_bestScoreName, slot, kPlayerName), score.playerName());
    }
    store.flush();
}

void ZBestScorePersistence::reloadBestScoresFromPersistence() {
    const eng::SettingsStore& store = eng::SettingsStore::instance();
    m_bestScores.clear();
    for (int slot = 0; slot < MAX_BEST_SCORES; ++slot) {
        if (!store.getBoolForKey(storageKey(m_bestScoreName, slot, kScoreSaved), false)) {
            continue;
        }
        timeval time{0, 0};
        time.tv_sec = store.getIntegerForKey(storageKey(m_bestScoreName, slot, kSeconds), 0);
        time.tv_usec = store.getIntegerForKey(storageKey(m_bestScoreName, slot, kMicroseconds), 0);
        ZScore* score = ZScore::create(time);
        score->setPlayerName(store.getStringForKey(storageKey(m_bestScoreName, slot, kPlayerName), ""));
        m_bestScores.emplace_back(score);
    }
}
