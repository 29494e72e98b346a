// A 64-bit FNV-1a hash of a race's state, fed value by value with the exact bits of each: two states
// hash alike only when every value is the same to the bit.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>

class ZStateHash {
public:
    ZStateHash& add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return addBytes(bits, 4);
    }
    ZStateHash& add(b2Vec2 value) { return add(value.x).add(value.y); }
    ZStateHash& add(int64_t value) { return addBytes(static_cast<uint64_t>(value), 8); }
    ZStateHash& add(uint64_t value) { return addBytes(value, 8); }

    uint64_t value() const { return m_hash; }

private:
    ZStateHash& addBytes(uint64_t bits, int count) {
        for (int byte = 0; byte < count; ++byte) {
            m_hash = (m_hash ^ ((bits >> (8 * byte)) & 0xff)) * 0x100000001b3ULL;
        }
        return *this;
    }

    uint64_t m_hash = 0xcbf29ce484222325ULL;
};
