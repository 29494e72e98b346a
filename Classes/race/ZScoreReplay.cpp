/*
 * Keeps a replay inside a score as encoded bytes, and gives it back only after decoding it and
 * matching its outcome with the score's own time.
 */
#include "race/ZScoreReplay.h"

#include "race/ZRace.h"
#include "race/ZRaceClock.h"
#include "race/ZReplayCodec.h"
#include "scores/ZScore.h"

namespace {
constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
}

void ZScoreReplay::attach(ZScore& score, const ZReplay& replay) {
    score.setReplayBytes(ZReplayCodec::encode(replay));
}

std::optional<ZReplay> ZScoreReplay::read(const ZScore& score, std::string& why) {
    if (score.replayBytes().empty()) {
        why = "no replay was kept with this result";
        return std::nullopt;
    }
    std::optional<ZReplay> replay = ZReplayCodec::decode(score.replayBytes(), why);
    if (!replay) return std::nullopt;
    const timeval time = score.raceTime();
    // Widened before multiplying, so a 32-bit time_t cannot overflow beyond 2147 seconds. A time
    // of 85 s and 640000 µs becomes 85640000, which the replay's time steps must equal exactly.
    const int64_t microseconds = static_cast<int64_t>(time.tv_sec) * kMicrosecondsPerSecond + time.tv_usec;
    if (replay->result.status != RACE_TERMINATED_WITH_SUCCESS ||
        replay->result.timeSteps * ZRaceClock::microsecondsPerStep() != microseconds) {
        why = "the replay kept with this result is of another race";
        return std::nullopt;
    }
    return replay;
}
