// A helmsman for headless races. It sees what a player sees — the wind, the boat's position, heading
// and turning, the buoys with their passing sides and the two line bands — and steers only through the
// rudder command a swipe gives (limited to ±10). It crosses the start line from its entering side,
// rounds every buoy of the path counter-clockwise through its zone, and crosses the arrival line from
// its entering side; it tacks upwind instead of pointing into the wind and gybes downwind instead of
// running dead before it. It keeps clear of the scuba divers and the buoys, and goes for the starfish
// that lie close to its way, but never at the price of stopping: a course without drive costs more than
// a diver hit, and a boat that has stopped bears away before anything else. It keeps count of how far it
// has turned one way, so that it does not go round in circles.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/Types.h"
#include "racerunner/AutopilotLookout.h"
#include "racerunner/TurnTracker.h"

class ZBuoy;
class ZRace;
class ZSailingFieldLayer;

class Autopilot {
public:
    struct Tuning {
        float beatAngle = 0.76f;     // closest course to the wind, radians off the wind (43.5°)
        float runAngle = 2.88f;      // deepest course downwind, radians off the wind (165°)
        float roundingRadius = 5.f;  // metres around a buoy
        float roundingLead = 0.9f;   // radians ahead on the circle round a buoy
        float tackCorridor = 12.f;   // metres either side of the wind axis through a target
        float lineMargin = 5.f;      // metres before and beyond a line band
        float borderMargin = 6.f;    // metres from the map's edges within which the boat turns away
        float gain = 30.f;           // rudder command per radian of heading error
        float damping = 4.f;         // rudder command per radian per second of turning
        float maxCommand = 10.f;
        float lookAhead = 7.f;      // metres within which floating objects are watched
        float clearance = 1.5f;     // metres between the boat's and a diver's centres when passing
        float starfishCone = 0.6f;  // radians either side of the course within which a starfish is taken
    };

    enum class Leg { Start, Buoy, Arrival };

    // Coming back by less than this (radians) does not end the turn one way the autopilot keeps count
    // of; holding within it for this many decisions (three seconds) does.
    static constexpr float kTurnTolerance = 0.035f;
    static constexpr int kTurnSteadySteps = 75;

    Autopilot(ZRace* race, ZSailingFieldLayer* field);
    Autopilot(ZRace* race, ZSailingFieldLayer* field, const Tuning& tuning);

    // One decision, every race step: the rudder command to give, within ±maxCommand.
    float steer();

    Leg leg() const { return m_leg; }

private:
    // What the boat must do at a line band: come from the entering side, go through, leave beyond.
    struct LinePlan {
        b2Vec2 entering;       // unit vector of the crossing direction
        b2Vec2 before;         // a point on the entering side, in front of the band's middle
        b2Vec2 beyond;         // a point past the band's far side
        b2Vec2 entryMiddle;    // middle of the entering edge
        float halfLength = 0;  // half the band's length across the crossing direction
        float depth = 0;       // the band's thickness along the crossing direction
    };

    LinePlan planFor(eng::Rect band, bool startLine) const;
    void chooseTarget();
    // This decision's view of the divers, starfish and buoys near the boat.
    void lookAround();
    void aimAtLine(const LinePlan& plan);
    void aimAtBuoy(const ZBuoy& buoy);
    // The point at `angle` (radians) on the circle of the rounding radius round `centre`, brought in
    // where the circle comes close to the field's edges.
    b2Vec2 roundingPoint(b2Vec2 centre, float angle) const;
    // The heading to make for `target`, beating or running in a corridor of `corridorHalfWidth` either
    // side of the line through `corridorCentre` along `corridorAxis` when the target lies too close to
    // the wind's eye or dead downwind.
    float courseTo(b2Vec2 target, b2Vec2 corridorAxis, b2Vec2 corridorCentre, float corridorHalfWidth);
    float beatOrRun(float windFrom, float limit, b2Vec2 corridorAxis, float corridorHalfWidth);
    int sideAwayFromTrouble(int side, float windFrom, float limit, b2Vec2 corridorAxis,
                            float corridorHalfWidth) const;
    // How hard `heading` drives the boat towards the field's edges that lie within the border margin;
    // 0 when it drives towards none.
    float borderPressure(float heading) const;
    // The course turned aside for the divers in the way, or towards a starfish close to it.
    float mindFloatingObjects(float heading);
    // What steering `course`, `aside` radians from the wanted heading, costs in radians of turn: the
    // turn, a diver or a buoy in the way, no drive, the field's edges, passing the diver being passed on
    // its other side, and swinging the bow towards a diver or buoy close under it (on `closeObstacleSide`).
    float costOfCourse(float course, float aside, int closeObstacleSide) const;
    // Chooses the diver passed on `course` and the side it stays on, until it is abeam or gone.
    void keepPassingSide(float course);
    // Whether `course` would leave the diver being passed on the other side of the boat.
    bool passesOnTheOtherSide(float course) const;
    // The smallest distance from the way ahead on `course` to a diver in front of the boat.
    float narrowestGap(float course) const;
    // The side (+1 left, -1 right, 0 none) of the nearest diver or buoy close under the bow.
    int sideOfCloseObstacle() const;
    float towardsStarfish(float heading) const;
    // `heading`, or a reach on the side the bow lies while the boat has stopped without drive.
    float getUnderWayIfStopped(float heading);
    // Whether the sail draws nothing on `heading`: within `beatFraction` beat angles of the wind's eye,
    // or on a dead run.
    bool withoutDrive(float heading, float beatFraction) const;
    // The direction the wind comes from, radians.
    float windFromAngle() const;
    // Unit vector towards which the wind blows.
    b2Vec2 windAxis() const;
    // The rudder command towards `heading`; a big turn goes the way that `intended`, the heading the
    // course calls for before any swerve, lies.
    float helm(float heading, float intended);
    // Whether the helm turns the long way round for a heading `error` radians away the short way, the
    // intended heading `intendedError` away.
    bool takesTheLongWay(float error, float intendedError) const;

    ZRace* m_race;
    ZSailingFieldLayer* m_field;
    Tuning m_tuning;
    AutopilotLookout m_lookout;
    std::vector<b2Vec2> m_buoyPositions;  // this decision's, metres
    Leg m_leg = Leg::Start;
    bool m_crossing = false;  // committed to going through the current line band
    b2Vec2 m_corridorCentre{0.f, 0.f};
    const ZBuoy* m_roundedBuoy = nullptr;  // the buoy being rounded (not owned)
    bool m_crossingBack = false;           // going back across its zone from the wrong side
    float m_desiredHeading = 0.f;
    int m_passingSide = 0;  // the side (+1 left, -1 right) the diver being passed stays on; 0 none
    b2Vec2 m_passedDiver{0.f, 0.f};
    int m_recoverySide = 0;       // +1 or -1 while getting under way again after a stop
    float m_recoveryAngle = 0.f;  // radians off the wind of the reach that gets the boat under way
    int m_turning = 0;            // +1 or -1 while the helm is in a big turn one way
    TurnTracker m_turns{kTurnTolerance, kTurnSteadySteps};
    int m_roundingTurn = 0;  // +1 while a big turn should go counter-clockwise, round a buoy
    int m_tack = 0;          // +1 or -1 while beating or running on one side; 0 when sailing straight
    b2Vec2 m_fieldHalfSize{0.f, 0.f};  // half the width and the whole height of the field, metres
};
