// The game's one source of chance: the system generator seeded once at launch, so a fixed seed
// replays the same race.
#pragma once

class ZRandom {
public:
    ZRandom() = delete;

    // u = lrand48() / 2^31 in single precision, in [0, 1].
    static float uniform();
};
