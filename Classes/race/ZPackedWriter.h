// Writes the packed numbers of the game's stored records: unsigned numbers in 7-bit groups (small ones
// take one byte), signed ones folded to small unsigned ones, fixed-width ones little-endian, texts with
// their length. ZPackedReader reads them back.
#pragma once

#include <cstdint>
#include <string>

class ZPackedWriter {
public:
    void varint(uint64_t value);
    void signedValue(int64_t value);
    void fixed32(uint32_t value);
    void fixed64(uint64_t value);
    void text(const std::string& value);

    const std::string& bytes() const { return m_bytes; }
    std::string& bytes() { return m_bytes; }

private:
    std::string m_bytes;
};
