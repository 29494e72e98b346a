#include "race/ZGhostStore.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "race/ZGhostCodec.h"

std::string ZGhostStore::key(const std::string& course, int level) {
    return course + "-" + std::to_string(level);
}

std::optional<ZGhostTrack> ZGhostStore::load(const std::string& course, int level, double timeLimit) {
    const std::string name = key(course, level);
    const std::optional<std::string> bytes = m_store.getBlob(kTable, name);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<ZGhostTrack> track = ZGhostCodec::decode(*bytes, error);
    if (track) error = impossibility(*track, timeLimit);
    if (!track || !error.empty()) {
        eng::logWarning(eng::LogCategory::Game,
                        "Ghost of %s level %d: the stored track cannot be used (%s); it is dropped",
                        course.c_str(), level + 1, error.c_str());
        m_store.removeBlob(kTable, name);
        return std::nullopt;
    }
    return track;
}

std::string ZGhostStore::impossibility(const ZGhostTrack& track, double timeLimit) {
    if (track.splits().empty()) return "no arrival";
    double previous = 0.;
    for (const double split : track.splits()) {
        if (!(split > previous)) return "a split time at or before the one before it";
        previous = split;
    }
    // The stored time is rounded to the codec's step, which may lift a time at the limit past it.
    if (track.finishTime() > timeLimit + ZGhostCodec::kTimeStep) return "an arrival beyond the level's limit";
    return {};
}

bool ZGhostStore::saveIfBest(const std::string& course, int level, const ZGhostTrack& track,
                             double timeLimit) {
    if (track.empty() || !impossibility(track, timeLimit).empty()) return false;
    const std::optional<ZGhostTrack> stored = load(course, level, timeLimit);
    // Compared as stored (rounded), so that the same time is no new best.
    const double finish = std::round(track.finishTime() / ZGhostCodec::kTimeStep) * ZGhostCodec::kTimeStep;
    if (stored && stored->finishTime() <= finish) return false;
    return m_store.setBlob(kTable, key(course, level), ZGhostCodec::encode(track));
}
