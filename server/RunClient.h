// The game's side of the online leaderboard: sends a run (its replay, the player's name, the device
// token) to a server's POST /v1/runs and turns the answer into one line for the player. Blocking: call
// it where a wait does not stall a frame (a headless race once it has ended).
#pragma once

#include <string>

namespace online {

struct RunAnswer {
    enum class Kind { Verified, Queued, Refused, Busy, Unreachable };
    Kind kind = Kind::Unreachable;
    std::string line;  // what to tell the player
};

class RunClient {
public:
    // `serverUrl` is "http://host[:port]" (or https); `replay` the replay file's bytes; `courseMap` the map
    // file of the player's course the race was sailed on, empty for a shipped course.
    static RunAnswer submit(const std::string& serverUrl, const std::string& replay, const std::string& name,
                            const std::string& deviceToken, const std::string& courseMap = "");
    // A new device token: 43 characters from 32 random bytes of the system's generator.
    static std::string newDeviceToken();
};

}  // namespace online
