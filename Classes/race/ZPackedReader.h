// Reads what ZPackedWriter wrote, checking every byte: each call is false, and reads nothing more,
// when the bytes run out or do not hold what was asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ZPackedReader {
public:
    explicit ZPackedReader(const std::string& bytes, size_t from = 0) : m_bytes(bytes), m_at(from) {}

    bool varint(uint64_t& value);
    bool signedValue(int64_t& value);
    bool fixed32(uint32_t& value);
    bool fixed64(uint64_t& value);
    // A text of at most `maxLength` bytes.
    bool text(std::string& value, size_t maxLength);

    size_t position() const { return m_at; }
    size_t remaining() const { return m_bytes.size() - m_at; }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    const std::string& m_bytes;
    size_t m_at;
};
