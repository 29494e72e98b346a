// Turns the text of a TMX <data> element into tile GIDs: CSV, or base64 with no compression, zlib or
// gzip. The caller says how many tiles it expects; anything else (a short or long stream, bad base64,
// a damaged or oversized deflate stream, numbers out of range) is a fault with a reason, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class TileDataDecoder {
public:
    // `compression` is "" for none, "zlib" or "gzip". The base64 text may decode to at most
    // `byteBudget` bytes; `decodedBytes` tells how many it did. On failure `fault` says why.
    static bool decodeBase64(const std::string& text, const std::string& compression, size_t tileCount,
                             size_t byteBudget, std::vector<uint32_t>& gids, size_t& decodedBytes,
                             std::string& fault);
    static bool decodeCsv(const std::string& text, size_t tileCount, std::vector<uint32_t>& gids,
                          std::string& fault);

    enum class Base64Result { Decoded, Malformed, OverBudget };
    // Plain base64 (whitespace ignored, padding optional at the end only). Malformed on any other
    // character; over budget, and stopped there, when the text holds more than `maxBytes`.
    static Base64Result base64ToBytes(const std::string& text, size_t maxBytes, std::string& bytes);
    // zlib or gzip stream (detected from its header) into exactly `expectedSize` bytes.
    static bool inflate(const std::string& compressed, size_t expectedSize, std::string& bytes,
                        std::string& fault);
};

}  // namespace eng
