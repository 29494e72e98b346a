// Fixed configuration of the game: points per physics metre, the frame interval and the race tick.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/Types.h"

class ZConfig {
public:
    ZConfig() = delete;

    // Sets the points-per-metre ratio; called once at launch, before any scene exists.
    static void initConfig();
    // Screen points per physics metre (64 after launch, 0 before).
    static int32_t ptmRatio();
    // A physics position in screen points, and back.
    static eng::Vec2 toPoints(b2Vec2 metres);
    static b2Vec2 toMetres(eng::Vec2 points);
    // Engine frame interval, seconds.
    static float frameFrequency();
    // Interval of the race scene's tick, seconds.
    static float updateFrequency();
    // Current frame width of the view divided by the design width.
    static float screenScaleFactor();

    static constexpr float kDesignWidth = 1536.f;

    static int32_t s_ptmRatio;
    static const float s_frameFrequency;
    static const float s_updateFrequency;
};
