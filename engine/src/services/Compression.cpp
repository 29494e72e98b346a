/*
 * Packs byte strings into zlib streams and unpacks them, with a cap on the unpacked size. Failure
 * shows in the result: an empty string from one direction, no value from the other.
 */
#include "engine/Compression.h"

#include <zlib.h>

#include "engine/Log.h"

namespace eng {

std::string Compression::compress(const std::string& bytes) {
    // The worst-case size goes in; compress2 overwrites it with the real length, which the resize
    // needs.
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    const int rc =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  uLong(bytes.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK) {
        logError(LogCategory::Engine, "Compression: cannot deflate %zu bytes (zlib error %d)", bytes.size(),
                 rc);
        return {};
    }
    out.resize(size);
    return out;
}

std::optional<std::string> Compression::decompress(const std::string& compressed, size_t maxSize) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        // Tested before appending: with a limit of 20000, a second full chunk would make 32768 and
        // is refused.
        if (out.size() + produced > maxSize) {
            rc = Z_BUF_ERROR;
            break;
        }
        out.append(chunk, produced);
    }
    inflateEnd(&stream);
    // Cut-off input never reaches Z_STREAM_END, and bytes after the end leave avail_in above zero.
    if (rc != Z_STREAM_END || stream.avail_in != 0) return std::nullopt;
    return out;
}

}  // namespace eng
