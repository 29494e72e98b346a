// Lossless byte compression (zlib's deflate), for game data that is stored in bulk, such as recorded
// tracks. Depends on zlib.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace eng {

class Compression {
public:
    Compression() = delete;

    // `bytes` deflated at the best compression level; empty only when zlib fails (which it logs).
    static std::string compress(const std::string& bytes);
    // The bytes that compress() made, or nullopt when `compressed` is damaged, truncated or would
    // inflate beyond `maxSize` bytes (a guard against a damaged length blowing up memory).
    static std::optional<std::string> decompress(const std::string& compressed, size_t maxSize);
};

}  // namespace eng
