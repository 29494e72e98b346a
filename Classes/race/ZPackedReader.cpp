/*
 * Takes numbers and texts off a byte string from a moving position, testing the bytes left before
 * each access.
 */
#include "race/ZPackedReader.h"

bool ZPackedReader::varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (m_at >= m_bytes.size()) return false;
        const auto byte = static_cast<uint8_t>(m_bytes[m_at++]);
        // The lowest group comes first: the bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return true;
    }
    // Ten bytes that all ask for another one are refused, which bounds the loop on damaged input.
    return false;
}

bool ZPackedReader::signedValue(int64_t& value) {
    uint64_t raw = 0;
    if (!varint(raw)) return false;
    // Undoes the writer's folding of the sign: raw 3 gives 1 ^ -1 = -2, raw 4 gives 2.
    value = static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1);
    return true;
}

bool ZPackedReader::fixed32(uint32_t& value) {
    if (remaining() < 4) return false;
    value = 0;
    for (int byte = 0; byte < 4; ++byte)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(m_bytes[m_at++])) << (8 * byte);
    return true;
}

bool ZPackedReader::fixed64(uint64_t& value) {
    uint32_t low = 0, high = 0;
    if (!fixed32(low) || !fixed32(high)) return false;
    value = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

bool ZPackedReader::text(std::string& value, size_t maxLength) {
    uint64_t length = 0;
    // The length is checked before any copying, so a damaged one cannot ask for a huge text.
    if (!varint(length) || length > maxLength || length > remaining()) return false;
    value = m_bytes.substr(m_at, length);
    m_at += length;
    return true;
}
