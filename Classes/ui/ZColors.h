// The game's colours. Names ending in 4 carry an opacity, names ending in 3 are plain colours.
#pragma once

#include "engine/Types.h"

class ZColors {
public:
    ZColors() = delete;

    static const eng::Color4B WHITE4;
    static const eng::Color4B YELLOW4;
    static const eng::Color3B YELLOW3;
    static const eng::Color4B GREEN4;
    static const eng::Color3B GREEN3;
    static const eng::Color4B ORANGE4;
    static const eng::Color3B ORANGE3;
    static const eng::Color4B RED4;
    static const eng::Color4B TRANSPARENT_BLUE4;
    static const eng::Color4B SEA_BLUE4;
    static const eng::Color4B TRANSPARENT_GREY4;
    static const eng::Color3B GREY3;
};
