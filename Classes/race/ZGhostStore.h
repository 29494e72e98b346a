// The ghosts of the player's best runs: one per course and level, in the settings store's file, in a
// table of their own ("ghosts", keyed "<course>-<level>"). A ghost is replaced only by a faster
// finished run; each write is one synced transaction, so a kill leaves the old ghost or the new one.
// A ghost may come with the replay of its run (table "ghostReplays", the same key), written in the
// same transaction; ghosts stored before replays were kept have none. Depends on the settings store,
// ZGhostCodec and ZReplayCodec.
#pragma once

#include <optional>
#include <string>

#include "race/ZGhostTrack.h"
#include "race/ZReplay.h"

namespace eng {
class SettingsStore;
}

class ZGhostStore {
public:
    static constexpr const char* kTable = "ghosts";
    static constexpr const char* kReplayTable = "ghostReplays";

    // `store` is not owned and must outlive this object.
    explicit ZGhostStore(eng::SettingsStore& store) : m_store(store) {}

    static std::string key(const std::string& course, int level);

    // The ghost of `course` and `level`, or nullopt when there is none. A stored ghost that cannot be
    // read, or that no race could have sailed (a split or an arrival at or below zero, splits that do
    // not increase, an arrival beyond the level's `timeLimit` seconds), is dropped, with one log line:
    // kept, it would stand as a best no run can beat.
    std::optional<ZGhostTrack> load(const std::string& course, int level, double timeLimit);
    // Stores `track` as the ghost when it has an arrival faster than the stored ghost's (or there is
    // none usable), with the run's `replay` when given (a ghost's older replay goes with it otherwise);
    // whether it was stored.
    bool saveIfBest(const std::string& course, int level, const ZGhostTrack& track, double timeLimit,
                    const ZReplay* replay = nullptr);
    // The replay of the ghost's run, or nullopt when it has none; one that cannot be read is dropped
    // with one log line (the ghost stays).
    std::optional<ZReplay> loadReplay(const std::string& course, int level);
    // Why no race could have sailed `track` within `timeLimit` seconds; empty when one could.
    static std::string impossibility(const ZGhostTrack& track, double timeLimit);

private:
    eng::SettingsStore& m_store;
};
