// The stored form of a ghost track: a few kilobytes for a whole race. Each quantity is rounded to a
// step finer than a player can see (a millisecond, a sixteenth of a point, a few thousandths of a
// radian) and kept as its difference from what the ticks before it predict, so a steady boat gives
// mostly zeros, which deflate then packs. Decoding checks everything it reads: a damaged record gives
// no track rather than a wrong one.
#pragma once

#include <optional>
#include <string>

#include "race/ZGhostTrack.h"

class ZGhostCodec {
public:
    ZGhostCodec() = delete;

    // The steps of the rounding, for whoever compares a decoded track with the recorded one.
    static constexpr double kTimeStep = 0.001;
    static constexpr double kPositionStep = 1. / 16.;
    static constexpr double kHeadingStep = 1. / 8192.;
    static constexpr double kSailStep = 1. / 4096.;

    static std::string encode(const ZGhostTrack& track);
    // Nullopt, with the reason in `error`, when `bytes` is not a whole, sound record of ours.
    static std::optional<ZGhostTrack> decode(const std::string& bytes, std::string& error);
};
