/*
 * Steps a 48-bit state by multiply, add and mask, and hands out its top 31 bits.
 */
#include "race/ZRandom.h"

#include <cstdlib>

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;
}  // namespace

ZRandom::ZRandom(int64_t seed) : m_state(((static_cast<uint64_t>(seed) << 16) | 0x330EU) & kMask) {}

long ZRandom::next31() {
    m_state = (kMultiplier * m_state + kIncrement) & kMask;
    return static_cast<long>(m_state >> 17);
}

float ZRandom::uniform() {
    // The largest draws round up to 2^31 as floats, so exactly 1 can come out.
    return static_cast<float>(next31()) / 2147483648.0f;
}

int64_t ZRandom::drawRaceSeed() {
    return lrand48();
}
