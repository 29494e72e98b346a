// The sailing field on the shipped Basic map: layout, borders, camera, the boat's forces, and the
// start line crossed by a boat driven from either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/RaceFixture.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZFloatingObject.h"
#include "race/ZLines.h"
#include "racerunner/Autopilot.h"
#include "simulation/ZParticleForWaterTail.h"
#include "simulation/ZSail.h"
#include "simulation/ZUserDataInBody.h"

namespace {

constexpr float kPi = 3.1415927f;

// The remainder takes off the nearest whole number of turns, so the result stays within half a
// turn of zero: 3π/2 becomes -π/2. Box2D does not keep body angles within one turn.
float wrapped(float angle) {
    return std::remainder(angle, 2.f * kPi);
}

class SailingField : public RaceTest {
protected:
    void SetUp() override { open("Basic"); }

    // Keeps the hull moving at `velocity` (m/s) for `ticks` race ticks, whatever the wind does.
    void drive(b2Vec2 velocity, int ticks) {
        // The velocity is set anew before each tick because the tick's own forces change it. At
        // 0.04 s a tick, 60 ticks at 3 m/s carry the hull 7.2 m, about 461 points.
        for (int i = 0; i < ticks; ++i) {
            hull()->SetLinearVelocity(velocity);
            tick();
        }
    }

    // Moves the hull, with the sail pinned to it, to `position` (metres).
    void placeHull(b2Vec2 position, float angle) {
        // SetTransform moves one body and leaves whatever is joined to it behind. Both bodies
        // therefore go to the same position, or the solver would pull them together in the next
        // step and shift the hull from its place. The sail keeps its own angle.
        b2Body* sail = boat()->GetSail()->GetBody();
        sail->SetTransform(position, sail->GetAngle());
        sail->SetLinearVelocity(b2Vec2(0.f, 0.f));
        hull()->SetTransform(position, angle);
        hull()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        hull()->SetAngularVelocity(0.f);
    }

    // Box2D works in metres and the scene in points. The map shows the ratio: 6144 points across
    // 96 m is 64 points a metre.
    static float ptm() { return static_cast<float>(ZConfig::ptmRatio()); }
};

TEST_F(SailingField, BoatStartsBelowTheStartLineHeadToWindAndAtRest) {
    const eng::Rect start = race()->raceLines()->startLine();
    const eng::Vec2 expected(start.origin.x + start.size.width / 2.f, start.origin.y - 200.f);
    EXPECT_FLOAT_EQ(boat()->getPosition().x, expected.x);
    EXPECT_FLOAT_EQ(boat()->getPosition().y, expected.y);
    EXPECT_NEAR(hull()->GetPosition().x * ptm(), expected.x, 1e-3f);
    EXPECT_NEAR(hull()->GetPosition().y * ptm(), expected.y, 1e-3f);
    EXPECT_FLOAT_EQ(boat()->GetAngle(), kPi / 2.f);
    EXPECT_FLOAT_EQ(field()->getPlayerBoatAngle(), kPi / 2.f);
    EXPECT_EQ(hull()->GetLinearVelocity().Length(), 0.f);
    // The sail stands straight aft: it catches nothing and the boat stays where it is.
    tick(50);
    EXPECT_NEAR(wrapped(boat()->GetSail()->GetAngle() - boat()->GetAngle()), -kPi, 0.05f);
    EXPECT_LT(hull()->GetLinearVelocity().Length(), 0.05f);
    EXPECT_FALSE(race()->isStopWatchStarted());
}

TEST_F(SailingField, MapSetsTheContentSizeAndTheBordersEnclose) {
    const eng::Size content = field()->getContentSize();
    EXPECT_FLOAT_EQ(content.width, 96.f * 64.f);
    EXPECT_FLOAT_EQ(content.height, 64.f * 64.f);
    int borders = 0;
    for (b2Body* body = field()->world()->GetBodyList(); body; body = body->GetNext()) {
        // The border body is recognised by what it is: static, without user data, and made of edge
        // fixtures. The fixture list is tested for null before its type is read.
        if (ZUserDataInBody::ofBody(body) || body->GetType() != b2_staticBody || !body->GetFixtureList() ||
            body->GetFixtureList()->GetType() != b2Shape::e_edge) {
            continue;
        }
        ++borders;
        std::vector<b2Vec2> corners;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            EXPECT_FALSE(f->IsSensor());
            EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
            // Each edge gives only its first vertex. In a closed loop of four edges every corner
            // begins exactly one edge, so the four first vertices are the four corners.
            corners.push_back(static_cast<b2EdgeShape*>(f->GetShape())->m_vertex1);
        }
        ASSERT_EQ(corners.size(), 4u);
        // Box2D keeps fixtures newest first: top-left, top-right, bottom-right, bottom-left.
        EXPECT_EQ(corners[3], b2Vec2(-48.f, 0.f));
        EXPECT_EQ(corners[2], b2Vec2(48.f, 0.f));
        EXPECT_EQ(corners[1], b2Vec2(48.f, 64.f));
        EXPECT_EQ(corners[0], b2Vec2(-48.f, 64.f));
    }
    EXPECT_EQ(borders, 1);
}

TEST_F(SailingField, BoatBouncesOffABorder) {
    // The hull starts 2 m from the border at x = -48 and heads for it at 4 m/s. Forty ticks are
    // 1.6 s, or 6.4 m unhindered, so it must meet the border on the way.
    placeHull(b2Vec2(-46.f, 30.f), kPi);
    hull()->SetLinearVelocity(b2Vec2(-4.f, 0.f));
    tick(40);
    EXPECT_GT(hull()->GetPosition().x, -48.f);
    EXPECT_GT(hull()->GetLinearVelocity().x, -4.f);
}

struct CameraCase {
    const char* name;
    eng::Vec2 boat;  // points
    eng::Vec2 expectedZoomPoint;
};

class Camera : public SailingField, public testing::WithParamInterface<CameraCase> {};

// The zoom point is the middle of the view's lower edge. For a boat at x = -2900, a view held at
// -2304 has its left side at -3072, only 172 points away and less than the 358.4 required. The
// side moves to -2900 - 358.4 = -3258.4, and the zoom point to -3258.4 + 768 = -2490.4. At y =
// 4000 the top goes to 4307.2, and 1024 less gives 3283.2.
TEST_P(Camera, FollowsTheBoatStoppingAtTheMapUntilTheBoatNearsAnEdgeOfTheView) {
    const CameraCase& c = GetParam();
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    ASSERT_FLOAT_EQ(window.width, 1536.f);
    ASSERT_FLOAT_EQ(window.height, 1024.f);
    field()->setHudHeight(0.f);
    placeHull(b2Vec2(c.boat.x / ptm(), c.boat.y / ptm()), kPi / 2.f);
    tick();
    // The boat may have drifted a point or two in the tick.
    EXPECT_NEAR(field()->zoomPoint().x, c.expectedZoomPoint.x, 2.f) << c.name;
    EXPECT_NEAR(field()->zoomPoint().y, c.expectedZoomPoint.y, 2.f) << c.name;
    const eng::Vec2 centre = field()->translateOfZoomPoint(eng::Vec2(0.f, 0.f));
    EXPECT_NEAR(centre.x, field()->zoomPoint().x, 1e-3f) << c.name;
    EXPECT_NEAR(centre.y, field()->zoomPoint().y + 512.f, 1e-3f) << c.name;
    EXPECT_NEAR(field()->waves()->getPosition().x, centre.x, 0.05f) << c.name;
    EXPECT_NEAR(field()->waves()->getPosition().y, centre.y, 0.05f) << c.name;
}

// The map is 6144 × 4096 points and the window 1536 × 1024: the view stays within ±2304 and [0, 3072]
// while the boat's centre is at least 358.4 points (two hull lengths) from the view's sides and 307.2
// (three tenths of the view's height) from its top and bottom; nearer the border, the view goes past it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Camera,
    testing::Values(
        CameraCase{"middle", eng::Vec2(100.f, 2000.f), eng::Vec2(100.f, 1488.f)},
        CameraCase{"near the left border", eng::Vec2(-2600.f, 2000.f), eng::Vec2(-2304.f, 1488.f)},
        CameraCase{"lower left corner", eng::Vec2(-2900.f, 100.f), eng::Vec2(-2490.4f, -207.2f)},
        CameraCase{"upper right corner", eng::Vec2(3000.f, 4000.f), eng::Vec2(2590.4f, 3283.2f)}));

TEST_F(SailingField, KeelCancelsSmallDriftAndCapsLargeOnes) {
    placeHull(b2Vec2(0.f, 30.f), 0.f);
    const float mass = hull()->GetMass();
    ASSERT_GT(mass, 0.f);
    hull()->SetLinearVelocity(b2Vec2(1.f, 0.5f));
    hull()->SetAngularVelocity(2.f);
    boat()->updateFriction();
    EXPECT_NEAR(boat()->getLateralVelocity().Length(), 0.f, 1e-5f);
    EXPECT_NEAR(boat()->getForwardVelocity().x, 1.f, 1e-5f);
    // Half the spin, measured with the inertia about the hull's origin, is taken out.
    const float centre = hull()->GetLocalCenter().LengthSquared();
    const float inertiaAboutCentre = hull()->GetInertia() - mass * centre;
    EXPECT_NEAR(hull()->GetAngularVelocity(), 2.f - hull()->GetInertia() / inertiaAboutCentre, 1e-4f);
    EXPECT_LT(hull()->GetAngularVelocity(), 1.05f);

    // A drift of 20 m/s needs more impulse than the cap allows, so only the cap divided by the
    // mass is removed.
    hull()->SetLinearVelocity(b2Vec2(0.f, 20.f));
    boat()->updateFriction();
    EXPECT_NEAR(boat()->getLateralVelocity().y, 20.f - ZBoat::kMaxLateralImpulse / mass, 1e-3f);
}

TEST_F(SailingField, OnlyTheSailForceAlongTheHeadingDrives) {
    // Wind across the hull from the left: the sail force points mostly sideways, the boat moves ahead.
    placeHull(b2Vec2(0.f, 30.f), 0.f);
    // update and Step are called by hand in place of tick, so that the wind is the one given here.
    // The order matters: update puts the forces on the bodies and Step turns them into motion.
    // Twenty-five rounds of 0.04 s make one second.
    for (int i = 0; i < 25; ++i) {
        boat()->update(0.04f, b2Vec2(0.f, -6.f), race()->course());
        field()->world()->Step(0.04f, 8, 1);
    }
    EXPECT_GT(boat()->getForwardVelocity().x, 1.f);
    EXPECT_LT(boat()->getLateralVelocity().Length(), 0.05f);
    EXPECT_NEAR(hull()->GetAngle(), 0.f, 0.01f);
}

TEST_F(SailingField, RudderTurnsCounterClockwiseAndSwingsBackWhenReleased) {
    placeHull(b2Vec2(0.f, 30.f), 0.f);
    field()->setBoatRotation(5.f);
    EXPECT_FLOAT_EQ(boat()->getRotation(), 5.f);
    tick(10);
    EXPECT_GT(hull()->GetAngle(), 0.05f);
    EXPECT_FLOAT_EQ(boat()->rudderSprite()->getRotation(), 5.f);

    field()->setBoatRotation(0.f);
    tick(2);
    EXPECT_EQ(boat()->rudderSprite()->numberOfRunningActions(), 1u);
    const float spin = std::fabs(hull()->GetAngularVelocity());
    tick(5);
    EXPECT_LT(std::fabs(hull()->GetAngularVelocity()), spin);
}

TEST_F(SailingField, ACommandDuringTheSwingBackTakesTheRudderOver) {
    placeHull(b2Vec2(0.f, 30.f), 0.f);
    field()->setBoatRotation(5.f);
    tick(2);
    field()->setBoatRotation(0.f);
    tick(1);
    ASSERT_EQ(boat()->rudderSprite()->numberOfRunningActions(), 1u);

    // The new command arrives while the swing back is running. One race tick has to end that
    // action, and the frames run after it bring out the difference: an action still alive would
    // move the sprite away from -8.
    field()->setBoatRotation(-8.f);
    tick(1);
    m_host->runFrames(6);  // the engine's frames between two race ticks
    EXPECT_EQ(boat()->rudderSprite()->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(boat()->rudderSprite()->getRotation(), -8.f);
}

TEST_F(SailingField, NotANumberCommandGivesNoTorque) {
    placeHull(b2Vec2(0.f, 30.f), 0.f);
    field()->setBoatRotation(std::nanf(""));
    tick(10);
    // A NaN that reached the torque would make the hull's angle NaN too. EXPECT_NEAR fails on NaN
    // because its comparison with the tolerance is false, so this check catches it.
    EXPECT_NEAR(hull()->GetAngle(), 0.f, 1e-3f);
}

struct SailCase {
    const char* name;
    float sailAngle;
    b2Vec2 wind;
    b2Vec2 expectedForce;
    const char* expectedFrame;
    float expectedScaleY;
};

class SailOnTheField : public SailingField, public testing::WithParamInterface<SailCase> {};

TEST_P(SailOnTheField, PushesDownwindAndShowsHowMuchWindItCatches) {
    const SailCase& c = GetParam();
    ZSail* sail = boat()->GetSail();
    sail->SetAngle(c.sailAngle);
    const b2Vec2 force = sail->applyWind(c.wind);
    EXPECT_NEAR(force.x, c.expectedForce.x, 1e-3f) << c.name;
    EXPECT_NEAR(force.y, c.expectedForce.y, 1e-3f) << c.name;
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(c.expectedFrame);
    ASSERT_NE(frame, nullptr) << c.expectedFrame;
    EXPECT_TRUE(sail->sprite()->isFrameDisplayed(frame)) << c.name;
    EXPECT_FLOAT_EQ(sail->sprite()->getScaleY(), c.expectedScaleY) << c.name;
    EXPECT_FLOAT_EQ(sail->sprite()->getScaleX(), 1.f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SailOnTheField,
                         testing::Values(SailCase{"square to a wind down the map", 0.f, b2Vec2(0.f, -6.f),
                                                  b2Vec2(0.f, -9.f), "Sail_20_0.png", -1.f},
                                         SailCase{
                                             "past square on the other side", 2.f, b2Vec2(0.f, -6.f),
                                             b2Vec2(9.f * std::cos(3.5707965f), 9.f * std::sin(3.5707965f)),
                                             "Sail_10_5.png", 1.f},
                                         SailCase{"along the wind", -kPi / 2.f, b2Vec2(0.f, -6.f),
                                                  b2Vec2(0.f, 0.f), "Sail_01_0.png", -1.f}));

TEST_F(SailingField, SailPictureFollowsTheWindCaughtBackAndForth) {
    ZSail* sail = boat()->GetSail();
    const b2Vec2 wind(0.f, -6.f);
    const auto shows = [sail](const char* name) {
        return sail->sprite()->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(name));
    };
    sail->SetAngle(0.f);
    sail->applyWind(wind);
    EXPECT_TRUE(shows("Sail_20_0.png"));
    sail->SetAngle(-kPi / 2.f);
    sail->applyWind(wind);
    EXPECT_TRUE(shows("Sail_01_0.png"));
    sail->SetAngle(0.f);
    sail->applyWind(wind);
    EXPECT_TRUE(shows("Sail_20_0.png"));
}

TEST_F(SailingField, SailPicturesOutliveAPurgeOfTheFramesNoSpriteShows) {
    ZSail* sail = boat()->GetSail();
    const b2Vec2 wind(0.f, -6.f);
    // The sail is first put along the wind, so that Sail_20_0.png is not on display when the purge
    // runs. If it were, the sprite would keep it in use and the test would say nothing about the
    // sail.
    sail->SetAngle(-kPi / 2.f);
    sail->applyWind(wind);
    // Only the picture shown is in use by a sprite; the sail keeps the others it may show all the same.
    eng::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    ASSERT_TRUE(eng::SpriteFrameCache::instance().hasSpriteFrame("Sail_20_0.png"));
    sail->SetAngle(0.f);
    sail->applyWind(wind);
    EXPECT_TRUE(sail->sprite()->isFrameDisplayed(
        eng::SpriteFrameCache::instance().spriteFrameByName("Sail_20_0.png")));
}

TEST_F(SailingField, BoatDrivenUpThroughTheStartLineStartsTheStopwatch) {
    drive(b2Vec2(0.f, 3.f), 60);
    EXPECT_TRUE(race()->isStopWatchStarted());
    EXPECT_EQ(race()->getRaceStatus(), RACE_IN_EXECUTION);
}

TEST_F(SailingField, BoatDrivenDownThroughTheStartLineStartsNothing) {
    const eng::Rect start = race()->raceLines()->startLine();
    placeHull(b2Vec2(start.midX() / ptm(), (start.maxY() + 200.f) / ptm()), -kPi / 2.f);
    tick();
    drive(b2Vec2(0.f, -3.f), 60);
    // Without this check the test would also pass for a boat that stopped short of the line.
    EXPECT_LT(hull()->GetPosition().y * ptm(), start.minY());
    EXPECT_FALSE(race()->isStopWatchStarted());
    EXPECT_EQ(race()->getRaceStatus(), RACE_NOT_YET_STARTED);
}

TEST_F(SailingField, NoBuoyIsRoundedBeforeTheStart) {
    const ZBuoy* first = race()->course()->buoys()->front();
    const b2Vec2 buoy = first->body()->GetPosition();
    const b2Vec2 side = first->passingDirection();
    // This is side turned a quarter turn counter-clockwise: (1, 0) gives (0, 1). The sweep is a
    // straight line of 21 placements, 0.4 m apart, from 4 m before to 4 m past the point abreast
    // of the buoy.
    const b2Vec2 across(-side.y, side.x);
    // Sweep counter-clockwise through the first buoy's zone, 4 m out.
    for (int i = -10; i <= 10; ++i) {
        const b2Vec2 at = buoy + 4.f * side + (0.4f * static_cast<float>(i)) * across;
        placeHull(at, 0.f);
        tick();
    }
    // The same sweep does count in the test that rounds every buoy, where the stopwatch is started
    // first. Here it is the race not yet running that keeps the index at 0.
    EXPECT_EQ(boat()->getBuoyPassDetector()->nextBuoyIndex(), 0);
}

TEST_F(SailingField, FloatingObjectsComeOnlyOnceTheRaceRunsAndBetweenBoatAndBuoy) {
    tick(250);  // ten seconds before the start: events come, objects stay pending
    EXPECT_TRUE(field()->floatingObjects().empty());
    race()->startStopWatch();
    for (int i = 0; i < 500 && field()->floatingObjects().empty(); ++i) {
        // The position is read before the tick because the object appears during it. The limits
        // are 113.8 and 341.3 points, and one point of slack on both allows for the boat's move in
        // between.
        const eng::Vec2 before = boat()->getPosition();
        tick();
        if (!field()->floatingObjects().empty()) {
            const ZFloatingObject* object = field()->floatingObjects().front();
            ASSERT_NE(object->body(), nullptr);
            const b2Vec2 at = object->body()->GetPosition();
            const float distance = std::hypot(at.x * ptm() - before.x, at.y * ptm() - before.y);
            EXPECT_GE(distance, 512.f / 3.f * 2.f / 3.f - 1.f);
            EXPECT_LE(distance, 256.f + 256.f / 3.f + 1.f);
        }
    }
    ASSERT_FALSE(field()->floatingObjects().empty());

    // Once its time is up the object leaves the water; it stays in the list for the tick after (its
    // outcome can be read), then the list lets it go.
    const ZFloatingObject* first = field()->floatingObjects().front();
    placeHull(b2Vec2(-40.f, 60.f), 0.f);  // far from every object, so none is hit
    for (int i = 0; i < 17 * 25 && first->body(); ++i) tick();
    ASSERT_EQ(first->body(), nullptr);
    EXPECT_EQ(field()->floatingObjects().front(), first);
    tick();
    // Whatever now sits at its address is a newcomer in the water.
    for (const ZFloatingObject* object : field()->floatingObjects()) {
        // The list may have released the first object by now, so its pointer is compared but not
        // followed; the body is read through the list's own pointer.
        if (object == first) {
            EXPECT_NE(object->body(), nullptr);
        }
    }
}

TEST_F(SailingField, NoFloatingObjectComesOnceEveryBuoyIsRounded) {
    race()->startStopWatch();
    // Carry the hull counter-clockwise through the zone of each buoy of the path in turn, 4 m out.
    for (int rounded = 0; rounded < 8 && !boat()->passedAllBuoys(); ++rounded) {
        const ZBuoy* buoy = boat()->getBuoyPassDetector()->getNextBuoyToPass();
        const b2Vec2 side = buoy->passingDirection();
        const b2Vec2 across(-side.y, side.x);
        for (int i = -10; i <= 10; ++i) {
            placeHull(buoy->body()->GetPosition() + 4.f * side + (0.4f * static_cast<float>(i)) * across,
                      0.f);
            tick();
        }
    }
    ASSERT_TRUE(boat()->passedAllBuoys());
    EXPECT_EQ(boat()->getBuoyPassDetector()->nextBuoyIndex(), 4);
    placeHull(b2Vec2(-40.f, 60.f), 0.f);
    // Twenty seconds of events, about half of them appearances: none brings an object into the water,
    // and those already there leave it within their fifteen seconds.
    const auto inTheWater = [this] {
        // An object that has left the water stays in the list for one more tick, so the list's
        // size could count too many.
        size_t live = 0;
        for (const ZFloatingObject* object : field()->floatingObjects()) live += object->body() ? 1 : 0;
        return live;
    };
    for (int i = 0; i < 20 * 25; ++i) {
        const size_t before = inTheWater();
        tick();
        ASSERT_LE(inTheWater(), before) << "tick " << i;
    }
    EXPECT_TRUE(field()->floatingObjects().empty());
}

TEST_F(SailingField, AutopilotSteersOnlyWithinTheSwipeRange) {
    Autopilot autopilot(race(), field());
    float largest = 0.f;
    bool turned = false;
    // Each pass takes the autopilot's command, hands it to the field and then steps, so the next
    // command is worked out from the new state. The run ends on success or after 60 s.
    for (int i = 0; i < 60 * 25 && race()->getRaceStatus() != RACE_TERMINATED_WITH_SUCCESS; ++i) {
        field()->setBoatRotation(autopilot.steer());
        largest = std::max(largest, std::fabs(boat()->getRotation()));
        turned = turned || boat()->getRotation() != 0.f;
        tick();
    }
    EXPECT_TRUE(turned);
    EXPECT_LE(largest, 10.f);
    EXPECT_NE(autopilot.leg(), Autopilot::Leg::Start);
    EXPECT_TRUE(race()->isStopWatchStarted());
    EXPECT_GE(boat()->getBuoyPassDetector()->nextBuoyIndex(), 1);
}

// The wake's offset is fixed in the hull's own frame: 73.56 points aft and 14.63 to the side. For
// a hull at (2, 3) m, or (128, 192) points, the left wake stands at (54.44, 206.63). Heading up
// the map, the right wake's offset (-73.56, -14.63) turns into (14.63, -73.56). The sizes grow by
// 8 at the start and 2 at the end for each m/s: 1.5 m/s gives 12 and 3. The gravity has length 10
// against the heading, even at rest.
struct WakeCase {
    const char* name;
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
    bool left;
    eng::Vec2 expectedPosition;
    float expectedStartSize;
    float expectedEndSize;
    eng::Vec2 expectedGravity;
};

class Wake : public SailingField, public testing::WithParamInterface<WakeCase> {};

TEST_P(Wake, StandsOffTheSternAndGrowsWithSpeed) {
    const WakeCase& c = GetParam();
    placeHull(c.position, c.angle);
    // The velocity is set after placeHull, which clears it. The wake is then updated straight from
    // the hull, with no tick to change its position or speed.
    hull()->SetLinearVelocity(c.velocity);
    ZParticleForWaterTail* wake = c.left ? boat()->leftWake() : boat()->rightWake();
    ASSERT_EQ(wake->isLeftTail(), c.left);
    wake->updateViewWithBoatBody(hull());
    EXPECT_NEAR(wake->getPosition().x, c.expectedPosition.x, 0.01f) << c.name;
    EXPECT_NEAR(wake->getPosition().y, c.expectedPosition.y, 0.01f) << c.name;
    EXPECT_NEAR(wake->getStartSize(), c.expectedStartSize, 1e-4f) << c.name;
    EXPECT_NEAR(wake->getEndSize(), c.expectedEndSize, 1e-4f) << c.name;
    EXPECT_NEAR(wake->getGravity().x, c.expectedGravity.x, 1e-4f) << c.name;
    EXPECT_NEAR(wake->getGravity().y, c.expectedGravity.y, 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(wake->getLife(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wake,
    testing::Values(WakeCase{"left, heading +x at 1.5 m/s", b2Vec2(2.f, 3.f), 0.f, b2Vec2(1.5f, 0.f), true,
                             eng::Vec2(54.44f, 206.63f), 12.f, 3.f, eng::Vec2(-10.f, 0.f)},
                    WakeCase{"right, heading +x at 1.5 m/s", b2Vec2(2.f, 3.f), 0.f, b2Vec2(1.5f, 0.f), false,
                             eng::Vec2(54.44f, 177.37f), 12.f, 3.f, eng::Vec2(-10.f, 0.f)},
                    WakeCase{"at rest", b2Vec2(0.f, 0.f), 0.f, b2Vec2(0.f, 0.f), true,
                             eng::Vec2(-73.56f, 14.63f), 0.f, 0.f, eng::Vec2(-10.f, 0.f)},
                    WakeCase{"heading up the map pushes down", b2Vec2(0.f, 10.f), kPi / 2.f, b2Vec2(0.f, 2.f),
                             false, eng::Vec2(14.63f, 640.f - 73.56f), 16.f, 4.f, eng::Vec2(0.f, -10.f)}));

}  // namespace
