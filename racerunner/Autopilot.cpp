#include "racerunner/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZLines.h"
#include "race/ZRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"

namespace {

// The buoy's zone is the wedge of ±22.5° round its passing direction.
constexpr float kZoneHalfAngle = ZBuoyPassDetector::BUOY_ZONE_HALF_ANGLE;
// Where on the circle round a buoy the boat aims to come in (clockwise of the zone) and to leave.
constexpr float kEntryAngle = -1.2f;
constexpr float kExitAngle = 0.75f;
// Beyond this many rounding radii from a buoy the boat heads for a point a little clockwise of the entry.
constexpr float kFarAway = 2.5f;
constexpr float kApproachMargin = 0.35f;
// Radians beyond the zone's edges that the boat makes sure of when it goes back across the zone.
constexpr float kZoneMargin = 0.15f;
// On the wrong side of the zone by less than this (radians from the passing direction), the boat goes
// back across the zone; further round, on round the buoy.
constexpr float kCrossBackLimit = 2.4f;
// A rounding point stays this far (metres) inside the field's edges, the radius never below the least.
constexpr float kEdgeRoom = 3.5f;
constexpr float kLeastRoundingRadius = 2.5f;
// A diver this far ahead of the boat's centre or less is already alongside: no course change helps.
constexpr float kAlongside = 0.5f;
// What a course blocked by a diver, or one in the wind's eye, costs against a turn, in radians of turn.
// A course without drive or onto the field's edge stops the boat, which costs far more than a
// diver's 5 s: both weigh more than any blocked course.
constexpr float kBlockedCost = 10.f;
constexpr float kWindsEyeCost = 30.f;
// The corridor of tacks or gybes is at most this many metres wide either side per metre to the target,
// and never narrower than kNarrowestCorridor metres either side, so that the boat does not tack at
// every boat length on the way in.
constexpr float kCorridorCone = 0.4f;
constexpr float kNarrowestCorridor = 2.f;
// A buoy in the way stops the boat on its mooring: it costs more than a diver. The hull's half-beam and
// the buoy's radius take 0.85 m; the rest leaves room for the bow to swing.
constexpr float kBuoyCost = 20.f;
constexpr float kBuoyClearance = 2.f;
constexpr float kBuoyLookAhead = 4.f;
// Per metre of border pressure (see borderPressure): straight at an edge 1 m away costs 25.
constexpr float kBorderCost = 5.f;
// Among blocked courses, each metre of gap missing costs this much: the widest gap wins.
constexpr float kNarrowGapCost = 4.f;
// Each radian the hull must turn to take a course costs this much besides its turn from the wanted
// heading: of two ways round a diver, the one nearer the present heading wins, so a tack waits for
// clear water instead of swinging the other way round. Below 1, the wanted heading wins when clear.
constexpr float kHullTurnCost = 0.5f;
// A turn of more than kTurnBegun (radians) has begun one way; while it is more than kTurnKept it stays
// that way even if the shorter way round becomes the other.
constexpr float kTurnBegun = 0.5f;
constexpr float kTurnKept = 2.8f;
constexpr float kRoundingTurnKept = 2.1f;
// A turn of more than kBigTurn that would make the turn one way (as m_turns counts it) more than
// kTurnBudget goes the other way.
constexpr float kBigTurn = 1.6f;
constexpr float kTurnBudget = 4.7f;
// Candidate courses either side of the wanted one, in steps of 0.1 rad: on open water, and in a rounding.
constexpr int kTries = 16;
constexpr int kTriesRounding = 6;
// Passing a diver on the other side than the one chosen costs this, so the helm does not swing from one
// side to the other; a diver that has drifted less than kDiverDrift (metres) is the same diver.
constexpr float kSideChangeCost = 8.f;
constexpr float kDiverDrift = 0.7f;
// How far ahead of the hull's centre a diver counts as under the bow (the bow is 1.4 m ahead).
constexpr float kCloseAhead = 3.f;
// A turn smaller than this (radians) does not swing the bow into a diver under it.
constexpr float kCloseTurn = 0.1f;

// Below this speed (m/s), on a heading without drive or against the field's edge, the boat has
// stopped: whatever it was steering for, it bears away to a close reach from head to wind, or heads up
// to a broad reach from a dead run, until it is under way again.
constexpr float kStoppedSpeed = 0.8f;
constexpr float kUnderWaySpeed = 1.6f;
constexpr float kBearAwayAngle = 1.1f;  // radians off the wind
constexpr float kHeadUpAngle = 2.4f;
// Border pressure (see borderPressure) beyond which a stopped boat bears away on its other side.
constexpr float kHardPressure = 2.f;
// The sail draws nothing within 0.8 beat angles of the wind's eye and within this (radians) of a dead run.
constexpr float kDeadRunHalfAngle = 0.12f;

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
    lookAround();
    m_turns.add(m_race->boat()->GetAngle());
    const float planned = m_desiredHeading;
    m_desiredHeading = getUnderWayIfStopped(mindFloatingObjects(planned));
    // While getting under way its reach is the course; otherwise big turns go the way the plan lies.
    return helm(m_desiredHeading, m_recoverySide != 0 ? m_desiredHeading : planned);
}

void Autopilot::lookAround() {
    m_buoyPositions.clear();
    for (const ZBuoy* buoy : *m_race->course()->buoys()) {
        if (buoy->body()) {
            m_buoyPositions.push_back(buoy->body()->GetPosition());
        }
    }
    m_lookout.look(m_field->floatingObjects(), m_buoyPositions, m_race->boat()->GetBody()->GetPosition(),
                   m_tuning.lookAhead + m_tuning.clearance);
}

float Autopilot::getUnderWayIfStopped(float heading) {
    const b2Body* hull = m_race->boat()->GetBody();
    const float speed = hull->GetLinearVelocity().Length();
    const float windFrom = windFromAngle();
    const float off = wrap(hull->GetAngle() - windFrom);
    if (m_recoverySide == 0 && speed < kStoppedSpeed &&
        (withoutDrive(hull->GetAngle(), 1.f) || borderPressure(hull->GetAngle()) > 0.f)) {
        // A close reach from head to wind, a broad reach from a dead run, on the side the bow already
        // lies so that the turn does not pass through the wind's eye, unless that side leads hard onto
        // the field's edge.
        m_recoveryAngle = std::fabs(off) < ZAngles::kHalfPi ? kBearAwayAngle : kHeadUpAngle;
        const int side = signOf(off);
        const float pressure = borderPressure(windFrom + static_cast<float>(side) * m_recoveryAngle);
        const float otherPressure = borderPressure(windFrom - static_cast<float>(side) * m_recoveryAngle);
        m_recoverySide = pressure > kHardPressure && otherPressure < pressure ? -side : side;
    } else if (m_recoverySide != 0 && speed > kUnderWaySpeed) {
        // Under way again: a beat or a run goes on on this side, without a tack or gybe at once that
        // would stop the boat again.
        if (m_tack != 0) {
            m_tack = m_recoverySide;
        }
        m_recoverySide = 0;
    }
    return m_recoverySide == 0 ? heading : windFrom + static_cast<float>(m_recoverySide) * m_recoveryAngle;
}

void Autopilot::chooseTarget() {
    m_roundingTurn = 0;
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
    // The rounding counts when the boat goes through the zone, the wedge round the passing direction,
    // from its clockwise edge to its counter-clockwise one, at any distance from the buoy.
    const b2Vec2 centre = buoy.body() ? buoy.body()->GetPosition() : ZConfig::toMetres(buoy.position());
    const float passingAngle = angleOf(buoy.passingDirection());
    const b2Vec2 fromBuoy = m_race->boat()->GetBody()->GetPosition() - centre;
    const float beta = wrap(angleOf(fromBuoy) - passingAngle);
    const bool near = fromBuoy.Length() < kFarAway * m_tuning.roundingRadius;
    if (&buoy != m_roundedBuoy) {
        m_roundedBuoy = &buoy;
        m_crossingBack = false;
    }
    if (beta < -kZoneHalfAngle - kZoneMargin) {
        m_crossingBack = false;
    } else if (near && beta > kZoneHalfAngle && beta < kCrossBackLimit) {
        // On the wrong side, close by: back across the zone the other way, which does not count,
        // then round through it; shorter than a loop round the buoy.
        m_crossingBack = true;
    }
    float aim = 0.f;
    if (m_crossingBack) {
        aim = -kZoneHalfAngle - 2.f * kZoneMargin;
    } else if (!near) {
        // Far off, make for the clockwise side, where the rounding begins.
        aim = kEntryAngle - kApproachMargin;
    } else if (beta >= kEntryAngle && beta < kZoneHalfAngle) {
        // On the clockwise side, close to the zone: go through it counter-clockwise.
        aim = kExitAngle;
    } else if (beta < kEntryAngle) {
        aim = std::min(beta + m_tuning.roundingLead, kExitAngle);
    } else {
        // Nearly opposite the zone: on round the buoy counter-clockwise to the clockwise side.
        aim = beta + m_tuning.roundingLead;
    }
    // Round the buoy turning counter-clockwise, away from it: a turn back through the wind's eye or the
    // dead run towards the buoy would bring the boat round its wrong side again.
    m_roundingTurn = near && !m_crossingBack && beta >= kEntryAngle && beta < kZoneHalfAngle ? 1 : 0;
    const b2Vec2 target = roundingPoint(centre, passingAngle + aim);
    m_desiredHeading = courseTo(target, windAxis(), target, m_tuning.tackCorridor);
}

b2Vec2 Autopilot::roundingPoint(b2Vec2 centre, float angle) const {
    const b2Vec2 way = direction(angle);
    float radius = m_tuning.roundingRadius;
    // `toEdge` metres from the buoy to an edge, `along` of `way` pointing at it.
    const auto keepRoomTo = [&](float along, float toEdge) {
        if (along > 1e-3f) {
            radius = std::min(radius, std::max(kLeastRoundingRadius, (toEdge - kEdgeRoom) / along));
        }
    };
    keepRoomTo(way.x, m_fieldHalfSize.x - centre.x);
    keepRoomTo(-way.x, m_fieldHalfSize.x + centre.x);
    keepRoomTo(way.y, m_fieldHalfSize.y - centre.y);
    keepRoomTo(-way.y, centre.y);
    return centre + radius * way;
}

float Autopilot::windFromAngle() const {
    return angleOf(b2Vec2(-m_race->wind().x, -m_race->wind().y));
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
    const float windFrom = windFromAngle();
    const float offAngle = wrap(bearing - windFrom);
    // The corridor narrows towards the target, so that the boat tacks or gybes up to it instead of
    // arriving beside it.
    const float halfWidth =
        std::min(corridorHalfWidth, std::max(kNarrowestCorridor, kCorridorCone * toTarget.Length()));
    if (std::fabs(offAngle) < m_tuning.beatAngle) {
        return beatOrRun(windFrom, m_tuning.beatAngle, corridorAxis, halfWidth);
    }
    if (std::fabs(offAngle) > m_tuning.runAngle) {
        return beatOrRun(windFrom, m_tuning.runAngle, corridorAxis, halfWidth);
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
    // Of the courses round the wanted one, and the present heading, the least turn whose way ahead is
    // clear of divers and buoys, with drive, off the field's edges and keeping the diver being passed
    // on its side; when every way is blocked, the one that passes the divers widest. Turning further
    // than this aside costs more than a hit.
    constexpr float kStep = 0.1f;
    // Rounding a buoy, a swerve to the wrong side of it would cost a second rounding: a diver hit costs
    // less than a turn beyond the narrower window.
    const int tries = m_roundingTurn != 0 ? kTriesRounding : kTries;
    const int closeObstacleSide = sideOfCloseObstacle();
    float best = heading;
    int bestSide = 0;
    float bestCost = std::numeric_limits<float>::max();
    const auto consider = [&](float aside) {
        const int side = aside == 0.f ? 0 : signOf(aside);
        const float cost = costOfCourse(heading + aside, aside, closeObstacleSide);
        if (cost < bestCost) {
            bestCost = cost;
            best = heading + aside;
            bestSide = side;
        }
    };
    for (int k = -tries; k <= tries; ++k) {
        consider(kStep * static_cast<float>(k));
    }
    // Holding on: a tack or a turn can wait for clear water.
    consider(wrap(m_race->boat()->GetAngle() - heading));
    keepPassingSide(best);
    return bestSide == 0 ? towardsStarfish(heading) : best;
}

float Autopilot::costOfCourse(float course, float aside, int closeObstacleSide) const {
    const float turn = wrap(course - m_race->boat()->GetAngle());
    float cost = std::fabs(aside) + kHullTurnCost * std::fabs(turn);
    const float gap = narrowestGap(course);
    if (gap < m_tuning.clearance) {
        cost += kBlockedCost + kNarrowGapCost * (m_tuning.clearance - gap);
    }
    const b2Vec2 position = m_race->boat()->GetBody()->GetPosition();
    if (m_lookout.narrowestGapToBuoys(position, course, 0.f, kBuoyLookAhead) < kBuoyClearance) {
        cost += kBuoyCost;
    }
    if (withoutDrive(course, 0.8f)) {
        cost += kWindsEyeCost;
    }
    cost += kBorderCost * borderPressure(course);
    if (passesOnTheOtherSide(course)) {
        cost += kSideChangeCost;
    }
    // A diver or buoy close under the bow: turning the hull towards its side would swing the bow into it.
    if (closeObstacleSide != 0 && std::fabs(turn) > kCloseTurn && signOf(turn) == closeObstacleSide) {
        cost += kBlockedCost;
    }
    return cost;
}

bool Autopilot::passesOnTheOtherSide(float course) const {
    if (m_passingSide == 0) {
        return false;
    }
    const b2Vec2 offset = m_passedDiver - m_race->boat()->GetBody()->GetPosition();
    const b2Vec2 way = direction(course);
    return b2Dot(offset, way) > 0.f && signOf(b2Cross(way, offset)) != m_passingSide;
}

void Autopilot::keepPassingSide(float course) {
    const b2Body* hull = m_race->boat()->GetBody();
    const b2Vec2 position = hull->GetPosition();
    if (m_passingSide != 0) {
        b2Vec2 diver;
        if (m_lookout.diverNear(m_passedDiver, kDiverDrift, diver) &&
            b2Dot(diver - position, hull->GetWorldVector(b2Vec2(1.f, 0.f))) > kAlongside) {
            m_passedDiver = diver;
            return;
        }
        m_passingSide = 0;
    }
    b2Vec2 diver;
    if (m_lookout.nearestDiverAlong(position, course, m_tuning.lookAhead, 2.f * m_tuning.clearance, diver)) {
        m_passedDiver = diver;
        m_passingSide = signOf(b2Cross(direction(course), diver - position));
    }
}

int Autopilot::sideOfCloseObstacle() const {
    const b2Body* hull = m_race->boat()->GetBody();
    return m_lookout.sideOfNearestObstacleAhead(hull->GetPosition(), hull->GetWorldVector(b2Vec2(1.f, 0.f)),
                                                kCloseAhead, m_tuning.clearance);
}

float Autopilot::narrowestGap(float course) const {
    return m_lookout.narrowestGap(m_race->boat()->GetBody()->GetPosition(), course, kAlongside,
                                  m_tuning.lookAhead);
}

float Autopilot::towardsStarfish(float heading) const {
    const b2Vec2 position = m_race->boat()->GetBody()->GetPosition();
    for (const b2Vec2& starfish : m_lookout.starfish()) {
        const b2Vec2 offset = starfish - position;
        const float bearing = angleOf(offset);
        if (offset.Length() < m_tuning.lookAhead &&
            std::fabs(wrap(bearing - heading)) < m_tuning.starfishCone && !withoutDrive(bearing, 0.8f) &&
            narrowestGap(bearing) >= m_tuning.clearance) {
            return bearing;
        }
    }
    return heading;
}

bool Autopilot::withoutDrive(float heading, float beatFraction) const {
    const float off = std::fabs(wrap(heading - windFromAngle()));
    return off < beatFraction * m_tuning.beatAngle || off > ZAngles::kPi - kDeadRunHalfAngle;
}

float Autopilot::helm(float heading, float intended) {
    const b2Body* body = m_race->boat()->GetBody();
    float error = wrap(heading - body->GetAngle());
    if (takesTheLongWay(error, wrap(intended - body->GetAngle()))) {
        error -= static_cast<float>(signOf(error)) * ZAngles::kTwoPi;
    }
    m_turning = std::fabs(error) > kTurnBegun ? signOf(error) : 0;
    const float command = m_tuning.gain * error - m_tuning.damping * body->GetAngularVelocity();
    return std::clamp(command, -m_tuning.maxCommand, m_tuning.maxCommand);
}

bool Autopilot::takesTheLongWay(float error, float intendedError) const {
    const int way = signOf(error);
    const float turn = std::fabs(error);
    // A big turn that would carry the boat round in a circle with the turn it is in goes the other way.
    const double turned = m_turns.current();
    if (turn > kBigTurn && turned * static_cast<double>(way) > 0. &&
        std::fabs(turned) + static_cast<double>(turn) > static_cast<double>(kTurnBudget)) {
        return true;
    }
    // A swerve round a diver does not turn the boat the other way from the turn its course calls for.
    if (turn > kBigTurn && std::fabs(intendedError) > kTurnBegun && signOf(intendedError) != way) {
        return true;
    }
    // A wanted heading nearly astern: a turn goes on the way it began, and round a buoy away from it,
    // so that a heading that wanders across the stern does not swing the helm from side to side.
    if (turn > kTurnKept && m_turning != 0) {
        return m_turning != way;
    }
    return turn > kRoundingTurnKept && m_roundingTurn != 0 && m_roundingTurn != way;
}
