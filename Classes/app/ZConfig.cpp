/*
 * Holds the game's fixed scale and timing values and converts between physics metres and screen
 * points; initConfig must run before the conversions.
 */
#include "app/ZConfig.h"

#include "engine/SceneManager.h"

int32_t ZConfig::s_ptmRatio = 0;
const float ZConfig::s_frameFrequency = 1.f / 60.f;
// Seconds between ticks, despite the name: 0.04 is 25 ticks a second.
const float ZConfig::s_updateFrequency = 0.04f;

namespace {
constexpr int32_t kPointsPerMetre = 64;
}

void ZConfig::initConfig() {
    s_ptmRatio = kPointsPerMetre;
}

int32_t ZConfig::ptmRatio() {
    return s_ptmRatio;
}

eng::Vec2 ZConfig::toPoints(b2Vec2 metres) {
    const float ptm = static_cast<float>(s_ptmRatio);
    return eng::Vec2(metres.x * ptm, metres.y * ptm);
}

b2Vec2 ZConfig::toMetres(eng::Vec2 points) {
    // At 64 points per metre, 128 points are 2 metres.
    const float ptm = static_cast<float>(s_ptmRatio);
    return b2Vec2(points.x / ptm, points.y / ptm);
}

float ZConfig::frameFrequency() {
    return s_frameFrequency;
}

float ZConfig::updateFrequency() {
    return s_updateFrequency;
}

float ZConfig::screenScaleFactor() {
    return eng::SceneManager::instance().getFrameSize().width / kDesignWidth;
}
