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

std::string ZBestScorePersistence::replayKey(const char* name, int slot) {
    return std::string(name) + "-" + std::to_string(slot);
}

bool ZBestScorePersistence::isBestScore(const ZScore* score) const {
    if (m_bestScores.size() < static_cast<size_t>(MAX_BEST_SCORES)) {
        return true;
    }
    return ZScore::isFaster(score->raceTime(), m_bestScores.back()->raceTime());
}

bool ZBestScorePersistence::saveBestScore(ZScore* score) {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    Scores merged;
    const bool stored = store.transaction([&] {
        // Read under the write lock: another instance's results saved since this list was loaded stay.
        merged = readList();
        merged.insert(merged.end(), m_unsaved.begin(), m_unsaved.end());
        merged.emplace_back(score);
        keepTheBest(merged);
        return writeList(merged);
    });
    if (stored) {
        store.flush();
        m_bestScores = merged;
        m_unsaved.clear();
        return true;
    }
    m_bestScores.emplace_back(score);
    keepTheBest(m_bestScores);
    m_unsaved.emplace_back(score);
    return false;
}

void ZBestScorePersistence::keepTheBest(Scores& scores) {
    std::stable_sort(scores.begin(), scores.end(),
                     [](const eng::RefPtr<ZScore>& a, const eng::RefPtr<ZScore>& b) {
                         return ZScore::isFaster(a->raceTime(), b->raceTime());
                     });
    if (scores.size() > static_cast<size_t>(MAX_BEST_SCORES)) {
        scores.resize(static_cast<size_t>(MAX_BEST_SCORES));
    }
}

bool ZBestScorePersistence::writeBestScoresInPersistence() {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    const bool stored = store.transaction([&] { return writeList(m_bestScores); });
    if (stored) store.flush();
    return stored;
}

bool ZBestScorePersistence::writeList(const Scores& scores) const {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    bool replaysWritten = true;
    for (int slot = 0; slot < MAX_BEST_SCORES; ++slot) {
        const std::string replay = replayKey(m_bestScoreName, slot);
        if (static_cast<size_t>(slot) >= scores.size()) {
            store.setBoolForKey(storageKey(m_bestScoreName, slot, kScoreSaved), false);
            store.removeBlob(kReplayTable, replay);
            continue;
        }
        const ZScore& score = *scores[static_cast<size_t>(slot)];
        store.setBoolForKey(storageKey(m_bestScoreName, slot, kScoreSaved), true);
        store.setIntegerForKey(storageKey(m_bestScoreName, slot, kSeconds),
                               static_cast<int>(score.raceTime().tv_sec));
        store.setIntegerForKey(storageKey(m_bestScoreName, slot, kMicroseconds),
                               static_cast<int>(score.raceTime().tv_usec));
        store.setStringForKey(storageKey(m_bestScoreName, slot, kPlayerName), score.playerName());
        if (score.replayBytes().empty()) {
            store.removeBlob(kReplayTable, replay);
        } else if (!store.setBlob(kReplayTable, replay, score.replayBytes())) {
            replaysWritten = false;
        }
    }
    return replaysWritten;
}

void ZBestScorePersistence::reloadBestScoresFromPersistence() {
    m_bestScores = readList();
}

ZBestScorePersistence::Scores ZBestScorePersistence::readList() const {
    const eng::SettingsStore& store = eng::SettingsStore::instance();
    Scores scores;
    for (int slot = 0; slot < MAX_BEST_SCORES; ++slot) {
        if (!store.getBoolForKey(storageKey(m_bestScoreName, slot, kScoreSaved), false)) {
            continue;
        }
        timeval time{0, 0};
        time.tv_sec = std::max(0, store.getIntegerForKey(storageKey(m_bestScoreName, slot, kSeconds), 0));
        const int microseconds = store.getIntegerForKey(storageKey(m_bestScoreName, slot, kMicroseconds), 0);
        time.tv_usec = microseconds >= 0 && microseconds <= kMaxMicroseconds ? microseconds : 0;
        ZScore* score = ZScore::create(time);
        score->setPlayerName(store.getStringForKey(storageKey(m_bestScoreName, slot, kPlayerName), ""));
        score->setReplayBytes(store.getBlob(kReplayTable, replayKey(m_bestScoreName, slot)).value_or(""));
        scores.emplace_back(score);
    }
    return scores;
}
