/*
 * Keeps one wake emitter in step with the hull body it is given. The two factories choose the side
 * once init has loaded the particle file and set the fixed values. From then on each call of
 * updateViewWithBoatBody works out position, sizes and push afresh from the body, so nothing
 * carries over between calls.
 */
#include "simulation/ZParticleForWaterTail.h"

#include <cmath>

#include "app/ZAngles.h"
#include "app/ZConfig.h"

namespace {

// Each emitter stands this far round from the heading, one on each side of straight aft.
const double kSideAngle = (15.0 / 16.0) * static_cast<double>(ZAngles::kPi);
const char* const kParticleFile = "particle4waterTrail.plist";

}  // namespace

ZParticleForWaterTail* ZParticleForWaterTail::createForLeftTail() {
    return createForTail(true);
}

ZParticleForWaterTail* ZParticleForWaterTail::createForRightTail() {
    return createForTail(false);
}

ZParticleForWaterTail* ZParticleForWaterTail::createForTail(bool leftTail) {
    ZParticleForWaterTail* tail = eng::createAndInit(new ZParticleForWaterTail());
    if (tail) {
        tail->m_isLeftTail = leftTail;
    }
    return tail;
}

ZParticleForWaterTail::~ZParticleForWaterTail() = default;

bool ZParticleForWaterTail::init() {
    if (!initWithFile(kParticleFile)) {
        return false;
    }
    setPositionType(PositionType::Relative);
    setLife(kParticleLife);
    // Emitting the whole pool once per particle life keeps it just full: 100 particles that live
    // 0.5 s need 200 a second. The rate reads the life back, so it must follow setLife.
    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    setSourcePosition(eng::Vec2(0.f, 0.f));
    return true;
}

eng::Vec2 ZParticleForWaterTail::emitterPosition(b2Vec2 position, float angle, bool leftTail) {
    const double ptm = ZConfig::ptmRatio();
    // 15/16 of a half turn is 168.75°, so each emitter lies 11.25° off straight aft: about 73.6
    // points behind the hull's position and 14.6 to its side.
    const float side = static_cast<float>(leftTail ? angle + kSideAngle : angle - kSideAngle);
    const double distance = kDistanceFromHull;
    return eng::Vec2(static_cast<float>(position.x * ptm + std::cos(side) * distance),
                     static_cast<float>(position.y * ptm + std::sin(side) * distance));
}

void ZParticleForWaterTail::updateViewWithBoatBody(b2Body* hullBody) {
    const float speed = hullBody->GetLinearVelocity().Length();
    const float angle = hullBody->GetAngle();
    setStartSize(speed * 8.f);
    setEndSize(speed + speed);
    setPosition(emitterPosition(hullBody->GetPosition(), angle, m_isLeftTail));
    setGravity(eng::Vec2(std::cos(angle) * -kBackwardPush, std::sin(angle) * -kBackwardPush));
}
