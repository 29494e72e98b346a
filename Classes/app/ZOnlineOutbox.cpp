/*
 * Keeps a short queue of runs in memory and turns it into one string of bytes and back. The bytes
 * are the magic, a version, the run count, then each run's name and replay, each behind its own
 * length. encode and decode must walk these in the same order, since nothing in the bytes labels a
 * field. decode fills a fresh outbox and returns it only after the last check, so a caller gets
 * all the runs or none.
 */
#include "app/ZOnlineOutbox.h"

#include <cstdint>

namespace {

constexpr char kMagic[] = "BROX";
constexpr size_t kMagicLength = 4;
constexpr char kVersion = 1;
// A replay is a few kilobytes; the server takes none over 64 KiB.
constexpr uint32_t kMaxFieldBytes = 1 << 20;

// Lowest byte first, whatever the machine's own byte order: 300 is written as 2C 01 00 00.
void appendLength(std::string& out, uint32_t length) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((length >> shift) & 0xff);
}

bool readLength(const std::string& bytes, size_t& at, uint32_t& length) {
    // `at` must not be past the end: the subtraction is unsigned and would wrap to a huge number.
    if (bytes.size() - at < 4) return false;
    length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
}

bool readField(const std::string& bytes, size_t& at, std::string& field) {
    uint32_t length = 0;
    // The length is compared with the bytes left, not added to `at`, so a damaged length cannot
    // overflow the sum.
    if (!readLength(bytes, at, length) || length > kMaxFieldBytes || bytes.size() - at < length) return false;
    field = bytes.substr(at, length);
    at += length;
    return true;
}

}  // namespace

bool ZOnlineOutbox::add(Run run) {
    m_runs.push_back(std::move(run));
    if (m_runs.size() <= kMaxRuns) return true;
    m_runs.erase(m_runs.begin());
    return false;
}

void ZOnlineOutbox::removeFirst() {
    if (!m_runs.empty()) m_runs.erase(m_runs.begin());
}

std::string ZOnlineOutbox::encode() const {
    std::string out(kMagic, kMagicLength);
    out += kVersion;
    appendLength(out, static_cast<uint32_t>(m_runs.size()));
    for (const Run& run : m_runs) {
        appendLength(out, static_cast<uint32_t>(run.name.size()));
        out += run.name;
        appendLength(out, static_cast<uint32_t>(run.replay.size()));
        out += run.replay;
    }
    return out;
}

std::optional<ZOnlineOutbox> ZOnlineOutbox::decode(const std::string& bytes) {
    if (bytes.size() < kMagicLength + 1 || bytes.compare(0, kMagicLength, kMagic) != 0 ||
        bytes[kMagicLength] != kVersion)
        return std::nullopt;
    size_t at = kMagicLength + 1;
    uint32_t count = 0;
    if (!readLength(bytes, at, count) || count > kMaxRuns) return std::nullopt;
    ZOnlineOutbox outbox;
    for (uint32_t i = 0; i < count; ++i) {
        Run run;
        if (!readField(bytes, at, run.name) || !readField(bytes, at, run.replay)) return std::nullopt;
        outbox.m_runs.push_back(std::move(run));
    }
    // Bytes left over after the last run mean the count or a length is wrong, so the whole record
    // is refused.
    if (at != bytes.size()) return std::nullopt;
    return outbox;
}
