#include "race/ZGhostStore.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "race/ZGhostCodec.h"

std::string ZGhostStore::key(const std::string& course, int level) {
    return course + "-" + std::to_string(level);
}

std::optional<ZGhostTrack> ZGhostStore::load(const std::string& course, int level) {
    const std::string name = key(course, level);
    const std::optional<std::string> bytes = m_store.getBlob(kTable, name);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<ZGhostTrack> track = ZGhostCodec::decode(*bytes, error);
    if (!track) {
        eng::logWarning(eng::LogCategory::Game,
                        "Ghost of %s level %d: the stored track cannot be read (%s); it is dropped",
                        course.c_str(), level + 1, error.c_str());
        m_store.removeBlob(kTable, name);
    }
    return track;
}

bool ZGhostStore::saveIfBest(const std::string& course, int level, const ZGhostTrack& track) {
    if (track.empty() || track.finishTime() < 0.) return false;
    const std::optional<ZGhostTrack> stored = load(course, level);
    // Compared as stored (rounded), so that the same time is no new best.
    const double finish = std::round(track.finishTime() / ZGhostCodec::kTimeStep) * ZGhostCodec::kTimeStep;
    if (stored && stored->finishTime() <= finish) return false;
    return m_store.setBlob(kTable, key(course, level), ZGhostCodec::encode(track));
}
