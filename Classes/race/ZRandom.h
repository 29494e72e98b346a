// A race's own source of chance: a 48-bit linear congruential generator, the one lrand48 uses, written
// out so that every build (glibc, musl) draws the same numbers and nothing else (screens, particles)
// moves it on. The wind, the events and the floating objects of a race draw only from the race's, which
// is seeded from the race seed, so a seed and the helm's commands replay a race.
#pragma once

#include <cstdint>

class ZRandom {
public:
    // The sequence srand48(seed) would start.
    explicit ZRandom(int64_t seed);

    // The next number in [0, 2^31), as lrand48() would give it.
    long next31();
    // u = next31() / 2^31 in single precision, in [0, 1].
    float uniform();

    // The generator's whole state, for a hash of the race's.
    uint64_t state() const { return m_state; }

    // A new race's seed, drawn from the launch's generator (srand48), in [0, 2^31).
    static int64_t drawRaceSeed();

private:
    uint64_t m_state;  // the low 48 bits are the generator's
};
