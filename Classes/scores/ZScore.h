// One race result: the race time, the name of the player who sailed it and, for results saved since
// replays were kept, the replay of the race (its file's bytes, opaque here; empty when there is none).
// Reference counted: create() hands the new score to the release pool; keep a reference to store it.
#pragma once

#include <sys/time.h>

#include <string>
#include <utility>

#include "engine/Ref.h"

class ZScore : public eng::Ref {
public:
    // A new score with that time and an empty name, autoreleased.
    static ZScore* create(timeval time);

    virtual bool init(timeval time);

    timeval raceTime() const { return m_raceTime; }
    const std::string& playerName() const { return m_playerName; }
    void setPlayerName(const std::string& name) { m_playerName = name; }
    const std::string& replayBytes() const { return m_replayBytes; }
    void setReplayBytes(std::string bytes) { m_replayBytes = std::move(bytes); }

    // Strict order of the best-results list: fewer seconds, or equal seconds and fewer microseconds.
    static bool isFaster(timeval a, timeval b);

private:
    timeval m_raceTime{0, 0};
    std::string m_playerName;
    std::string m_replayBytes;
};
