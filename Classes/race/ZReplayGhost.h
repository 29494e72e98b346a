// A replay's run as a ghost to race against: the race it records sailed again on a field of its own,
// off the screen and silent, 150 steps at a time so that no frame waits for a whole race,
// its boat recorded as the ghost layer records the player's. The ghost is given only when the sail
// ends in the state the replay claims, to the bit; otherwise (another build's floats, a course that
// changed) there is none, and a reason.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "race/ZGhostRecorder.h"
#include "race/ZReplay.h"

class ZRaceAgainstTime;
class ZSailingFieldLayer;

class ZReplayGhost {
public:
    // Race steps sailed by each advance(): about half a millisecond on the desktop when its core is
    // free, leaving most of a 16.7 ms frame to a phone many times slower.
    static constexpr int kStepsPerAdvance = 150;

    // Null, with the reason in `why`, when this program has not the course (by name and content) or
    // the level the replay was sailed on. The race's pictures and physics shapes must be loaded
    // (ZRaceScene::loadGraphics): without the shapes the boat would sail another race.
    static std::unique_ptr<ZReplayGhost> start(const ZReplay& replay, std::string& why);
    ~ZReplayGhost();
    ZReplayGhost(const ZReplayGhost&) = delete;
    ZReplayGhost& operator=(const ZReplayGhost&) = delete;

    // Sails on; true once the whole replay is sailed (then ghost() or failure() says how it went).
    bool advance();
    const std::optional<ZGhostTrack>& ghost() const { return m_ghost; }
    const std::string& failure() const { return m_failure; }

private:
    ZReplayGhost(const ZReplay& replay, ZRaceAgainstTime* race, ZSailingFieldLayer* field);
    void settle();

    ZReplay m_replay;
    ZRaceAgainstTime* m_race;     // owned
    ZSailingFieldLayer* m_field;  // retained; its world holds the race's boat
    ZGhostRecorder m_recorder;
    uint64_t m_steps = 0;
    bool m_finished = false;  // the arrival is recorded
    bool m_done = false;
    std::optional<ZGhostTrack> m_ghost;
    std::string m_failure;
};
