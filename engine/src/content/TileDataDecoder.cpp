// Tile data decoding. Sizes are checked before anything is allocated from them, and inflation stops at
// the expected size, so a hostile stream cannot make us allocate more than the map says it holds.
#include "TileDataDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace eng {
namespace {

// The value 0 to 63 of a base64 character, or -1 for one outside the alphabet. '=' gives -1 too,
// so the caller has to deal with padding before it asks.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Each GID is four bytes, lowest first, put together by shifts so the host's byte order plays no
// part: 02 01 00 80 becomes 0x80000102. The unsigned char pointer keeps bytes above 127 from being
// sign-extended. Leftover bytes of an incomplete GID would be dropped, so decodeBase64 checks the
// length first.
void bytesToGids(const std::string& bytes, std::vector<uint32_t>& gids) {
    gids.resize(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
        gids[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
}

}  // namespace

TileDataDecoder::Base64Result TileDataDecoder::base64ToBytes(const std::string& text, size_t maxBytes,
                                                             std::string& bytes) {
    bytes.clear();
    bytes.reserve(std::min(text.size() / 4 * 3, maxBytes));
    uint32_t accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : text) {
        if (isBlank(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        // A foreign character, or data after the padding.
        if (digit < 0 || padding) return Base64Result::Malformed;
        // Six bits enter at the bottom, and a byte is taken from the top as soon as eight are
        // waiting. "AQAAAA==" starts with 0 and 16: the upper eight of those twelve bits make the
        // byte 1 and the lower four wait. The whole text gives 01 00 00 00, one GID of 1. The mask
        // hides bits already written.
        accumulator = (accumulator << 6) | uint32_t(digit);
        bits += 6;
        if (bits >= 8) {
            if (bytes.size() == maxBytes) return Base64Result::OverBudget;
            bits -= 8;
            bytes.push_back(char((accumulator >> bits) & 0xFF));
        }
    }
    // Six leftover bits cannot come from whole bytes.
    return bits < 6 ? Base64Result::Decoded : Base64Result::Malformed;
}

bool TileDataDecoder::inflate(const std::string& compressed, size_t expectedSize, std::string& bytes,
                              std::string& fault) {
    z_stream stream{};
    // 15 window bits + 32: zlib and gzip headers are both recognised.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        fault = "zlib could not start";
        return false;
    }
    bytes.assign(expectedSize + 1, '\0');  // one byte more shows a stream that is too long
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = uInt(bytes.size());
    // Z_FINISH asks for the whole stream in one call. zlib answers Z_BUF_ERROR both when the
    // output is full and when the input runs out, and the spare byte tells them apart: only a
    // stream that is too long can fill it.
    const int result = ::inflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        fault = result == Z_BUF_ERROR && produced > expectedSize
                    ? "compressed data holds more tiles than the layer"
                : result == Z_BUF_ERROR ? "compressed data is cut short"
                                        : "compressed data is damaged";
        return false;
    }
    // A stream can also end properly at the wrong length, even one that fills just the spare byte.
    if (produced != expectedSize) {
        fault = "compressed data holds " + std::to_string(produced / 4) + " tiles, the layer " +
                std::to_string(expectedSize / 4);
        return false;
    }
    bytes.resize(produced);
    return true;
}

bool TileDataDecoder::decodeBase64(const std::string& text, const std::string& compression, size_t tileCount,
                                   size_t byteBudget, std::vector<uint32_t>& gids, size_t& decodedBytes,
                                   std::string& fault) {
    std::string bytes;
    const Base64Result decoded = base64ToBytes(text, byteBudget, bytes);
    if (decoded != Base64Result::Decoded) {
        fault = decoded == Base64Result::Malformed
                    ? "bad base64"
                    : "the base64 data decode to more than the " + std::to_string(byteBudget) +
                          " bytes left in the map's budget";
        return false;
    }
    // Counts the bytes that came out of the base64, before any inflation; the inflated size is
    // bounded by tileCount instead.
    decodedBytes = bytes.size();
    if (compression == "zlib" || compression == "gzip") {
        std::string inflated;
        if (!inflate(bytes, tileCount * 4, inflated, fault)) return false;
        bytes.swap(inflated);
    } else if (!compression.empty()) {
        fault = "unsupported compression \"" + compression + "\"";
        return false;
    }
    // Inflated data already have this size; the test is for uncompressed data, where 100 tiles
    // need exactly 400 bytes.
    if (bytes.size() != tileCount * 4) {
        fault = "data holds " + std::to_string(bytes.size()) + " bytes, the layer needs " +
                std::to_string(tileCount * 4);
        return false;
    }
    bytesToGids(bytes, gids);
    return true;
}

bool TileDataDecoder::decodeCsv(const std::string& text, size_t tileCount, std::vector<uint32_t>& gids,
                                std::string& fault) {
    gids.clear();
    gids.reserve(tileCount);
    const char* cursor = text.c_str();
    while (true) {
        while (isBlank(*cursor)) ++cursor;
        if (*cursor == '\0') break;
        // strtoull would take a sign and turn "-1" into a huge number, so a number has to start
        // with a digit. This also refuses an empty field, as in "1,,2".
        if (*cursor < '0' || *cursor > '9') {
            fault = std::string("unexpected character '") + *cursor + "' in CSV data";
            return false;
        }
        // strtoull sets errno on overflow but never clears it, so an old ERANGE would spoil a good
        // number.
        errno = 0;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(cursor, &end, 10);
        if (errno == ERANGE || value > 0xFFFFFFFFull) {
            fault = "a GID beyond 32 bits in CSV data";
            return false;
        }
        if (gids.size() == tileCount) {
            fault = "CSV data holds more than " + std::to_string(tileCount) + " tiles";
            return false;
        }
        gids.push_back(uint32_t(value));
        cursor = end;
        while (isBlank(*cursor)) ++cursor;
        // A comma after the last number is accepted: the loop goes round and finds the end of the
        // text. Two numbers with only blanks between them are refused.
        if (*cursor == ',')
            ++cursor;
        else if (*cursor != '\0') {
            fault = std::string("unexpected character '") + *cursor + "' in CSV data";
            return false;
        }
    }
    if (gids.size() != tileCount) {
        fault = "CSV data holds " + std::to_string(gids.size()) + " tiles, the layer " +
                std::to_string(tileCount);
        return false;
    }
    return true;
}

}  // namespace eng
