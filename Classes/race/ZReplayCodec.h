// The replay file: a few kilobytes for a whole race (docs/content-formats.md has its layout). Decoding
// checks everything it reads against what a recording can hold (and deflate's checksum the packed
// bytes), so a damaged file is refused with the reason rather than sailed as another race; a forged one
// reads, and is caught by sailing it again.
#pragma once

#include <optional>
#include <string>

#include "race/ZReplay.h"

class ZReplayCodec {
public:
    ZReplayCodec() = delete;

    static constexpr int kVersion = 1;
    // About eleven hours of race steps: far above any level's time limit and the steps after it.
    static constexpr uint64_t kMaxSteps = 1'000'000;
    static constexpr size_t kMaxNameLength = 64;

    static std::string encode(const ZReplay& replay);
    // Nullopt, with the reason in `error`, when `bytes` is not a whole, sound replay of a version this
    // program reads.
    static std::optional<ZReplay> decode(const std::string& bytes, std::string& error);
    // The same for the unpacked content that follows the magic and the version (the fuzzer's way in).
    static std::optional<ZReplay> decodeContent(const std::string& content, std::string& error);
};
