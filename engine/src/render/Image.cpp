// PNG output written here with zlib: SDL_image compresses at zlib's default level, which made a
// screenshot cost more than the whole run before it. Rows go out unfiltered at zlib's fastest level;
// the file stays a plain, lossless 8-bit RGBA PNG.
#include "engine/Image.h"

#include <SDL.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/Log.h"

namespace eng {

namespace {

constexpr int kCompressionLevel = Z_BEST_SPEED;
constexpr int kBytesPerPixel = 4;
constexpr uint8_t kNoFilter = 0;

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// One chunk: length, type, data and the CRC of type and data.
void appendChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    appendBigEndian(out, uint32_t(size));
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeStart, uInt(size + 4));
    appendBigEndian(out, uint32_t(crc));
}

std::vector<uint8_t> header(int width, int height) {
    std::vector<uint8_t> ihdr;
    appendBigEndian(ihdr, uint32_t(width));
    appendBigEndian(ihdr, uint32_t(height));
    // 8 bits a channel, colour type 6 (RGBA), deflate, no filter method variants, no interlace.
    for (uint8_t byte : {8, 6, 0, 0, 0}) ihdr.push_back(byte);
    return ihdr;
}

// The rows of an RGBA32 surface, each behind its filter byte, deflated. False when zlib fails.
bool compressRows(const SDL_Surface* rgba, std::vector<uint8_t>& out) {
    z_stream stream{};
    if (deflateInit(&stream, kCompressionLevel) != Z_OK) return false;
    const size_t rowBytes = size_t(rgba->w) * kBytesPerPixel;
    out.resize(deflateBound(&stream, uLong((rowBytes + 1) * size_t(rgba->h))));
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    bool ok = true;
    for (int y = 0; y < rgba->h && ok; ++y) {
        uint8_t filter = kNoFilter;
        stream.next_in = &filter;
        stream.avail_in = 1;
        ok = deflate(&stream, Z_NO_FLUSH) == Z_OK;
        stream.next_in = const_cast<uint8_t*>(pixels + size_t(y) * size_t(rgba->pitch));
        stream.avail_in = uInt(rowBytes);
        ok = ok && deflate(&stream, Z_NO_FLUSH) == Z_OK;
    }
    ok = ok && deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return ok;
}

bool encode(const SDL_Surface* rgba, std::vector<uint8_t>& file) {
    std::vector<uint8_t> data;
    if (!compressRows(rgba, data)) return false;
    static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.assign(kSignature.begin(), kSignature.end());
    const std::vector<uint8_t> ihdr = header(rgba->w, rgba->h);
    appendChunk(file, "IHDR", ihdr.data(), ihdr.size());
    appendChunk(file, "IDAT", data.data(), data.size());
    appendChunk(file, "IEND", nullptr, 0);
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return true;
    std::remove(path.c_str());  // a cut-off PNG is worse than none
    return false;
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        logError(LogCategory::Engine, "Image %s: nothing to write", path.c_str());
        return false;
    }
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        logError(LogCategory::Engine, "Image %s: cannot convert the pixels: %s", path.c_str(),
                 SDL_GetError());
        return false;
    }
    const bool locked = SDL_MUSTLOCK(rgba) ? SDL_LockSurface(rgba) == 0 : true;
    std::vector<uint8_t> bytes;
    const bool encoded = locked && encode(rgba, bytes);
    if (locked && SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    if (!encoded) {
        logError(LogCategory::Engine, "Image %s: cannot compress the pixels", path.c_str());
        return false;
    }
    if (!writeFile(path, bytes)) {
        logError(LogCategory::Engine, "Image %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
