#include "race/ZRandom.h"

#include <cstdlib>

float ZRandom::uniform() {
    return static_cast<float>(lrand48()) / 2147483648.0f;
}
