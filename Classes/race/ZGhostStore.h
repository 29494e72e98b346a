// The ghosts of the player's best runs: one per course and level, in the settings store's file, in a
// table of their own ("ghosts", keyed "<course>-<level>"). A ghost is replaced only by a faster
// finished run; each write is one synced transaction, so a kill leaves the old ghost or the new one.
// Depends on the settings store and ZGhostCodec.
#pragma once

#include <optional>
#include <string>

#include "race/ZGhostTrack.h"

namespace eng {
class SettingsStore;
}

class ZGhostStore {
public:
    static constexpr const char* kTable = "ghosts";

    // `store` is not owned and must outlive this object.
    explicit ZGhostStore(eng::SettingsStore& store) : m_store(store) {}

    static std::string key(const std::string& course, int level);

    // The ghost of `course` and `level`, or nullopt when there is none. A stored ghost that cannot be
    // read, or that no race could have sailed (a split or an arrival at or below zero, splits that do
    // not increase, an arrival beyond the level's `timeLimit` seconds), is dropped, with one log line:
    // kept, it would stand as a best no run can beat.
    std::optional<ZGhostTrack> load(const std::string& course, int level, double timeLimit);
    // Stores `track` as the ghost when it has an arrival faster than the stored ghost's (or there is
    // none usable); whether it was stored.
    bool saveIfBest(const std::string& course, int level, const ZGhostTrack& track, double timeLimit);
    // Why no race could have sailed `track` within `timeLimit` seconds; empty when one could.
    static std::string impossibility(const ZGhostTrack& track, double timeLimit);

private:
    eng::SettingsStore& m_store;
};
