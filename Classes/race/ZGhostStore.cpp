/*
 * Keeps one best run per course and level as encoded blobs: the track in one table, its replay in
 * another under the same key. Loading decodes the track and then checks its split times, and a
 * track that fails either step is removed along with its replay. Saving puts the new track through
 * the same check, loads the stored one to compare arrivals, and writes both tables in one
 * transaction.
 */
#include "race/ZGhostStore.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "race/ZGhostCodec.h"
#include "race/ZReplayCodec.h"

std::string ZGhostStore::key(const std::string& course, int level) {
    return course + "-" + std::to_string(level);
}

std::optional<ZGhostTrack> ZGhostStore::load(const std::string& course, int level, double timeLimit) {
    const std::string name = key(course, level);
    const std::optional<std::string> bytes = m_store.getBlob(kTable, name);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<ZGhostTrack> track = ZGhostCodec::decode(*bytes, error);
    // An impossible run leaves its reason in `error`, a sound one leaves it empty, so the test
    // below catches both a failed decode and a track that decoded but cannot be used.
    if (track) error = impossibility(*track, timeLimit);
    if (!track || !error.empty()) {
        eng::logWarning(eng::LogCategory::Game,
                        "Ghost of %s level %d: the stored track cannot be used (%s); it is dropped",
                        course.c_str(), level + 1, error.c_str());
        m_store.removeBlob(kTable, name);
        // The replay goes too: left behind, loadReplay would still answer for a key that has no
        // ghost.
        m_store.removeBlob(kReplayTable, name);
        return std::nullopt;
    }
    return track;
}

std::string ZGhostStore::impossibility(const ZGhostTrack& track, double timeLimit) {
    if (track.splits().empty()) return "no arrival";
    double previous = 0.;
    for (const double split : track.splits()) {
        // Starting from 0 refuses a first split of zero or less, and the negated comparison also
        // refuses a NaN, which a plain `split <= previous` would let through.
        if (!(split > previous)) return "a split time at or before the one before it";
        previous = split;
    }
    // The stored time is rounded to the codec's step, which may lift a time at the limit past it.
    if (track.finishTime() > timeLimit + ZGhostCodec::kTimeStep) return "an arrival beyond the level's limit";
    return {};
}

bool ZGhostStore::saveIfBest(const std::string& course, int level, const ZGhostTrack& track, double timeLimit,
                             const ZReplay* replay) {
    if (track.empty() || !impossibility(track, timeLimit).empty()) return false;
    // Going through load means an unusable stored ghost is dropped here and cannot block the new
    // run.
    const std::optional<ZGhostTrack> stored = load(course, level, timeLimit);
    // Compared as stored (rounded), so that the same time is no new best.
    const double finish = std::round(track.finishTime() / ZGhostCodec::kTimeStep) * ZGhostCodec::kTimeStep;
    // A tie keeps the old ghost: an arrival at 83.4568 s counts as 83.457 s and does not replace a
    // stored 83.457 s.
    if (stored && stored->finishTime() <= finish) return false;
    const std::string name = key(course, level);
    // The ghost and its replay together or neither (inside a caller's transaction, they join it).
    return m_store.transaction([&] {
        if (!m_store.setBlob(kTable, name, ZGhostCodec::encode(track))) return false;
        if (!replay) {
            // An older replay would show another run than the ghost just written.
            m_store.removeBlob(kReplayTable, name);
            return true;
        }
        return m_store.setBlob(kReplayTable, name, ZReplayCodec::encode(*replay));
    });
}

std::optional<ZReplay> ZGhostStore::loadReplay(const std::string& course, int level) {
    const std::string name = key(course, level);
    const std::optional<std::string> bytes = m_store.getBlob(kReplayTable, name);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<ZReplay> replay = ZReplayCodec::decode(*bytes, error);
    if (!replay) {
        eng::logWarning(eng::LogCategory::Game,
                        "Ghost of %s level %d: its replay cannot be read (%s); it is dropped", course.c_str(),
                        level + 1, error.c_str());
        m_store.removeBlob(kReplayTable, name);
    }
    return replay;
}
