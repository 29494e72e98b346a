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
    // `compression` is "" for none, "zlib" or "gzip". On failure `fault` says why.
    static bool decodeBase64(const std::string& text, const std::string& compression, size_t tileCount,
                             std::vector<uint32_t>& gids, std::string& fault);
    static bool decodeCsv(const std::string& text, size_t tileCount, std::vector<uint32_t>& gids,
                          std::string& fault);

    // Plain base64 (whitespace ignored, padding optional at the end only); false on any other character.
    static bool base64ToBytes(const std::string& text, std::string& bytes);
    // zlib or gzip stream (detected from its header) into exactly `expectedSize` bytes.
    static bool inflate(const std::string& compressed, size_t expectedSize, std::string& bytes,
                        std::string& fault);
};

}  // namespace eng
