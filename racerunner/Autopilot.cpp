#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZAngles.h"
#include "ZBoat.h"
#include "ZBuoy.h"
#include "ZBuoyPassDetector.h"
#include "ZConfig.h"
#include "ZFloatingObject.h"
#include "ZLines.h"
#include "ZRace.h"
#include "ZSailingFieldLayer.h"
#include "ZScubaDiver.h"
#include "ZStarfish.h"

namespace {

// The buoy's zone is the wedge of ±22.5° round its passing direction.
constexpr float kZoneHalfAngle = ZBuoyPassDetector::BUOY_ZONE_HALF_ANGLE;
// Where on the circle round a buoy the boat aims to come in (clockwise of the zone) and to leave.
constexpr float kEntryAngle = -1.2f;
constexpr float kExitAngle = 0.75f;
// Beyond this many rounding radii from a buoy the boat heads for a point a little clockwise of the entry.
constexpr float kFarAway = 2.5f;
constexpr float kApproachMargin = 0.35f;
// A diver this far ahead of the boat's centre or less is already alongside: no course change helps.
constexpr float kAlongside = 0.5f;
// What a course blocked by a diver, or one in the wind's eye, costs against a turn, in radians of turn.
constexpr float kBlockedCost = 10.f;
constexpr float kWindsEyeCost = 3.f;
// Among blocked courses, each metre of gap missing costs this much: the widest gap wins.
constexpr float kNarrowGapCost = 4.f;
// Swapping the side on which a diver is passed costs this, so the helm does not swing between them.
constexpr float kSideChangeCost = 1.5f;
// How far ahead of the hull's centre a diver counts as under the bow (the bow is 1.4 m ahead).
constexpr float kCloseAhead = 3.f;

float wrap(float angle) {
    return std::remainder(angle, ZAngles::kTwoPi);
}

b2Vec2 direction(float angle) {
    return b2Vec2(std::cos(angle), std::sin(angle));
}

float angleOf(b2Vec2 v) {
    return std::atan2(v.y, v.x);
}

int signOf(float v) {
    return v < 0.f ? -1 : 1;
}

}  // namespace

Autopilot::Autopilot(ZRace* race, ZSailingFieldLayer* field) : Autopilot(race, field, Tuning()) {}

Autopilot::Autopilot(ZRace* race, ZSailingFieldLayer* field, const Tuning& tuning)
    : m_race(race), m_field(field), m_tuning(tuning) {
    const float ptm = static_cast<float>(ZConfig::ptmRatio());
    const eng::Size size = field->getContentSize();
    m_fieldHalfSize = b2Vec2(size.width / ptm / 2.f, size.height / ptm);
}

float Autopilot::steer() {
    chooseTarget();
    m_desiredHeading = mindFloatingObjects(m_desiredHeading);
    return helm(m_desiredHeading);
}

void Autopilot::chooseTarget() {
    Leg leg = Leg::Arrival;
    ZBuoy* nextBuoy = m_race->boat()->getBuoyPassDetector()->getNextBuoyToPass();
    if (!m_race->isStopWatchStarted()) {
        leg = Leg::Start;
    } else if (nextBuoy) {
        leg = Leg::Buoy;
    }
    if (leg != m_leg) {
        m_crossing = false;
        m_leg = leg;
    }
    switch (m_leg) {
        case Leg::Start:
            aimAtLine(planFor(m_race->raceLines()->startLine(), true));
            break;
        case Leg::Buoy:
            aimAtBuoy(*nextBuoy);
            break;
        case Leg::Arrival:
            aimAtLine(planFor(m_race->raceLines()->arrivalLine(), false));
            break;
    }
}

Autopilot::LinePlan Autopilot::planFor(eng::Rect band, bool startLine) const {
    const b2Vec2 centre = ZConfig::toMetres(eng::Vec2(band.midX(), band.midY()));
    // The entering edge tells the side the boat must come from; a band without one is taken as
    // entered from below.
    b2Vec2 entryMiddle = ZConfig::toMetres(eng::Vec2(band.midX(), band.minY()));
    float edgeLength = band.size.width / static_cast<float>(ZConfig::ptmRatio());
    const ZLines* lines = m_race->raceLines();
    for (b2Fixture* f = lines->body() ? lines->body()->GetFixtureList() : nullptr; f; f = f->GetNext()) {
        const bool entering = startLine ? lines->isStartLineFixture(f) : lines->isArrivalLineFixture(f);
        if (entering && f->GetType() == b2Shape::e_edge) {
            const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(f->GetShape());
            entryMiddle = 0.5f * (edge->m_vertex1 + edge->m_vertex2);
            edgeLength = (edge->m_vertex2 - edge->m_vertex1).Length();
        }
    }
    LinePlan plan;
    plan.entering = centre - entryMiddle;
    plan.depth = 2.f * plan.entering.Normalize();
    if (plan.depth <= 0.f) {
        plan.entering = b2Vec2(0.f, 1.f);
    }
    plan.entryMiddle = entryMiddle;
    plan.halfLength = edgeLength / 2.f;
    plan.before = entryMiddle - m_tuning.lineMargin * plan.entering;
    plan.beyond = entryMiddle + (plan.depth + m_tuning.lineMargin) * plan.entering;
    return plan;
}

void Autopilot::aimAtLine(const LinePlan& plan) {
    const b2Vec2 offset = m_race->boat()->GetBody()->GetPosition() - plan.entryMiddle;
    const float along = b2Dot(offset, plan.entering);
    const float lateral = b2Cross(plan.entering, offset);
    if (!m_crossing) {
        m_crossing = along < -0.5f && std::fabs(lateral) < 0.6f * plan.halfLength;
    } else if (along > plan.depth + 0.8f * m_tuning.lineMargin ||
               (along < 0.f && std::fabs(lateral) > 0.9f * plan.halfLength)) {
        // Went past or wide without the line counting: come round again.
        m_crossing = false;
    }
    if (m_crossing) {
        m_desiredHeading = courseTo(plan.beyond, plan.entering, plan.entryMiddle, 0.5f * plan.halfLength);
    } else {
        m_desiredHeading = courseTo(plan.before, windAxis(), plan.before, m_tuning.tackCorridor);
    }
}

void Autopilot::aimAtBuoy(const ZBuoy& buoy) {
    const b2Vec2 centre = ZConfig::toMetres(buoy.position());
    const float passingAngle = angleOf(buoy.passingDirection());
    const b2Vec2 fromBuoy = m_race->boat()->GetBody()->GetPosition() - centre;
    const float beta = wrap(angleOf(fromBuoy) - passingAngle);
    float aim = 0.f;
    if (fromBuoy.Length() > kFarAway * m_tuning.roundingRadius) {
        // Far off, make for the clockwise side, where the rounding begins.
        aim = kEntryAngle - kApproachMargin;
    } else if (beta >= kEntryAngle && beta < kZoneHalfAngle) {
        // On the clockwise side, close to the zone: go through it counter-clockwise.
        aim = kExitAngle;
    } else if (beta < kEntryAngle) {
        aim = std::min(beta + m_tuning.roundingLead, kExitAngle);
    } else {
        // Anywhere else, go on round the buoy counter-clockwise until the clockwise side is reached.
        aim = beta + m_tuning.roundingLead;
    }
    const b2Vec2 target = centre + m_tuning.roundingRadius * direction(passingAngle + aim);
    m_desiredHeading = courseTo(target, windAxis(), target, m_tuning.tackCorridor);
}

b2Vec2 Autopilot::windAxis() const {
    b2Vec2 axis(m_race->wind().x, m_race->wind().y);
    if (axis.Normalize() <= 0.f) {
        return b2Vec2(0.f, -1.f);
    }
    return axis;
}

float Autopilot::courseTo(b2Vec2 target, b2Vec2 corridorAxis, b2Vec2 corridorCentre,
                          float corridorHalfWidth) {
    m_corridorCentre = corridorCentre;
    const b2Vec2 toTarget = target - m_race->boat()->GetBody()->GetPosition();
    const float bearing = angleOf(toTarget);
    const float windFrom = angleOf(b2Vec2(-m_race->wind().x, -m_race->wind().y));
    const float offAngle = wrap(bearing - windFrom);
    if (std::fabs(offAngle) < m_tuning.beatAngle) {
        return beatOrRun(windFrom, m_tuning.beatAngle, corridorAxis, corridorHalfWidth);
    }
    if (std::fabs(offAngle) > m_tuning.runAngle) {
        return beatOrRun(windFrom, m_tuning.runAngle, corridorAxis, corridorHalfWidth);
    }
    m_tack = 0;
    return bearing;
}

float Autopilot::beatOrRun(float windFrom, float limit, b2Vec2 corridorAxis, float corridorHalfWidth) {
    int side = m_tack;
    if (side == 0) {
        // Start on the side nearer the present heading, so that no needless tack comes first.
        const float heading = m_race->boat()->GetAngle();
        side = std::fabs(wrap(windFrom + limit - heading)) <= std::fabs(wrap(windFrom - limit - heading))
                   ? 1
                   : -1;
    }
    m_tack = sideAwayFromTrouble(side, windFrom, limit, corridorAxis, corridorHalfWidth);
    return windFrom + static_cast<float>(m_tack) * limit;
}

int Autopilot::sideAwayFromTrouble(int side, float windFrom, float limit, b2Vec2 corridorAxis,
                                   float corridorHalfWidth) const {
    const float heading = windFrom + static_cast<float>(side) * limit;
    const float otherHeading = windFrom - static_cast<float>(side) * limit;
    const float pressure = borderPressure(heading);
    const float otherPressure = borderPressure(otherHeading);
    if (pressure > 0.f) {
        return otherPressure < pressure ? -side : side;
    }
    const b2Vec2 offset = m_race->boat()->GetBody()->GetPosition() - m_corridorCentre;
    const float lateral = b2Cross(corridorAxis, offset);
    const float drift = b2Cross(corridorAxis, direction(heading));
    if (std::fabs(lateral) > corridorHalfWidth && signOf(drift) == signOf(lateral) && otherPressure <= 0.f) {
        return -side;
    }
    return side;
}

float Autopilot::borderPressure(float heading) const {
    const b2Vec2 position = m_race->boat()->GetBody()->GetPosition();
    const b2Vec2 way = direction(heading);
    // Each edge of the field: its outward normal and how far the boat is from it.
    const struct {
        b2Vec2 outward;
        float distance;
    } edges[4] = {{b2Vec2(-1.f, 0.f), position.x + m_fieldHalfSize.x},
                  {b2Vec2(1.f, 0.f), m_fieldHalfSize.x - position.x},
                  {b2Vec2(0.f, -1.f), position.y},
                  {b2Vec2(0.f, 1.f), m_fieldHalfSize.y - position.y}};
    float pressure = 0.f;
    for (const auto& edge : edges) {
        const float towards = b2Dot(way, edge.outward);
        if (edge.distance < m_tuning.borderMargin && towards > 0.f) {
            pressure += (m_tuning.borderMargin - edge.distance) * towards;
        }
    }
    return pressure;
}

float Autopilot::mindFloatingObjects(float heading) {
    // Of the courses round the wanted one, the least turn whose way ahead is clear of divers, out of the
    // wind's eye if at all possible, and on the side already chosen; when every way is blocked, the one
    // that passes the divers widest. Turning further than this aside costs more than a hit.
    constexpr int kTries = 16;
    constexpr float kStep = 0.1f;
    // A diver close under the bow: turning the hull towards its side would swing the bow into it.
    const int closeDiverSide = sideOfCloseDiver();
    const float hullAngle = m_race->boat()->GetAngle();
    float best = heading;
    int bestSide = 0;
    float bestCost = std::numeric_limits<float>::max();
    for (int k = -kTries; k <= kTries; ++k) {
        const float course = heading + kStep * static_cast<float>(k);
        const int side = k == 0 ? 0 : signOf(static_cast<float>(k));
        const float gap = narrowestGap(course);
        float cost = std::fabs(kStep * static_cast<float>(k));
        if (gap < m_tuning.clearance) {
            cost += kBlockedCost + kNarrowGapCost * (m_tuning.clearance - gap);
        }
        if (k != 0 && inTheWindsEye(course)) {
            cost += kWindsEyeCost;
        }
        if (side != 0 && m_avoidingSide != 0 && side != m_avoidingSide) {
            cost += kSideChangeCost;
        }
        const float turn = wrap(course - hullAngle);
        if (closeDiverSide != 0 && std::fabs(turn) > kStep && signOf(turn) == closeDiverSide) {
            cost += kBlockedCost;
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = course;
            bestSide = side;
        }
    }
    m_avoidingSide = bestSide;
    return bestSide == 0 ? towardsStarfish(heading) : best;
}

int Autopilot::sideOfCloseDiver() const {
    const b2Body* hull = m_race->boat()->GetBody();
    const b2Vec2 ahead = hull->GetWorldVector(b2Vec2(1.f, 0.f));
    float nearest = kCloseAhead;
    int side = 0;
    for (const ZFloatingObject* object : m_field->floatingObjects()) {
        if (!object->body() || object->collided() || !dynamic_cast<const ZScubaDiver*>(object)) {
            continue;
        }
        const b2Vec2 offset = object->body()->GetPosition() - hull->GetPosition();
        const float along = b2Dot(offset, ahead);
        const float lateral = b2Cross(ahead, offset);
        if (along > 0.f && along < nearest && std::fabs(lateral) < m_tuning.clearance) {
            nearest = along;
            side = signOf(lateral);
        }
    }
    return side;
}

float Autopilot::narrowestGap(float course) const {
    const b2Vec2 position = m_race->boat()->GetBody()->GetPosition();
    const b2Vec2 ahead = direction(course);
    float gap = std::numeric_limits<float>::max();
    for (const ZFloatingObject* object : m_field->floatingObjects()) {
        if (!object->body() || object->collided() || !dynamic_cast<const ZScubaDiver*>(object)) {
            continue;
        }
        const b2Vec2 offset = object->body()->GetPosition() - position;
        const float along = b2Dot(offset, ahead);
        if (along > kAlongside && along < m_tuning.lookAhead) {
            gap = std::min(gap, std::fabs(b2Cross(ahead, offset)));
        }
    }
    return gap;
}

float Autopilot::towardsStarfish(float heading) const {
    const b2Vec2 position = m_race->boat()->GetBody()->GetPosition();
    for (const ZFloatingObject* object : m_field->floatingObjects()) {
        if (!object->body() || object->collided() || !dynamic_cast<const ZStarfish*>(object)) {
            continue;
        }
        const b2Vec2 offset = object->body()->GetPosition() - position;
        const float bearing = angleOf(offset);
        if (offset.Length() < m_tuning.lookAhead &&
            std::fabs(wrap(bearing - heading)) < m_tuning.starfishCone && !inTheWindsEye(bearing) &&
            narrowestGap(bearing) >= m_tuning.clearance) {
            return bearing;
        }
    }
    return heading;
}

bool Autopilot::inTheWindsEye(float heading) const {
    const float windFrom = angleOf(b2Vec2(-m_race->wind().x, -m_race->wind().y));
    return std::fabs(wrap(heading - windFrom)) < 0.8f * m_tuning.beatAngle;
}

float Autopilot::helm(float heading) const {
    const b2Body* body = m_race->boat()->GetBody();
    const float error = wrap(heading - body->GetAngle());
    const float command = m_tuning.gain * error - m_tuning.damping * body->GetAngularVelocity();
    return std::clamp(command, -m_tuning.maxCommand, m_tuning.maxCommand);
}
