/*
 * Appends numbers and texts to one growing byte string, lowest bytes first, in the layout
 * ZPackedReader expects.
 */
#include "race/ZPackedWriter.h"

void ZPackedWriter::varint(uint64_t value) {
    while (value >= 0x80) {
        // The high bit says that another byte follows: 300 becomes 0xAC 0x02.
        m_bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    m_bytes.push_back(static_cast<char>(value));
}

// Small differences of either sign as small unsigned numbers.
void ZPackedWriter::signedValue(int64_t value) {
    // The shift by 63 gives all ones for a negative value, so -2 becomes 3 and 2 becomes 4.
    varint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

void ZPackedWriter::fixed32(uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) m_bytes.push_back(static_cast<char>((value >> (8 * byte)) & 0xff));
}

void ZPackedWriter::fixed64(uint64_t value) {
    fixed32(static_cast<uint32_t>(value));
    fixed32(static_cast<uint32_t>(value >> 32));
}

void ZPackedWriter::text(const std::string& value) {
    varint(value.size());
    m_bytes += value;
}
