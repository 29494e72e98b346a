// The replay kept with a best-ten result: written into the score when it is saved, and read back only
// when it is whole and is the race of that very result (a success in the listed time), so a row of the
// list never shows another race than its own. Depends on ZScore, ZReplayCodec and the race clock.
#pragma once

#include <optional>
#include <string>

#include "race/ZReplay.h"

class ZScore;

class ZScoreReplay {
public:
    ZScoreReplay() = delete;

    // Keeps `replay` with `score`, to be stored with it by the best-ten list.
    static void attach(ZScore& score, const ZReplay& replay);
    // The replay of `score`'s race, or nullopt with the reason in `why`: none was kept (a result saved
    // before replays were), it cannot be read, or it claims another race than this result.
    static std::optional<ZReplay> read(const ZScore& score, std::string& why);
};
