/*
 * Checks how a floating object gets its place between boat and buoy, what body and sprite it has
 * once laid out, and how a hit or the end of its time takes it away. The fixture lays each object
 * out on one world and layer with one seeded generator. Tests then age it by calling update once
 * per race step, or hit it with collisionWithBoat. Neither takes the object away by itself: the
 * tests look for the removal only after removeIfNecessary. Body, sprite parent, running actions,
 * labels and sounds then tell which way it left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "game/race_field_fixture.h"
#include "race/ZFloatingObject.h"
#include "race/ZRaceClock.h"
#include "race/ZRandom.h"
#include "race/ZScubaDiver.h"
#include "race/ZScubaDiverPictures.h"
#include "race/ZStarfish.h"
#include "simulation/ZBoat.h"

namespace {

struct PlacementCase {
    eng::Vec2 boat;
    eng::Vec2 buoy;
    eng::Vec2 centre;  // boat + offset toward the buoy
    float shift;       // the random shift's length
};

// Readable test names and failure messages.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << "boat " << c.boat.x << "," << c.boat.y << " buoy " << c.buoy.x << "," << c.buoy.y;
}

class Placement : public FreshStoreTest, public testing::WithParamInterface<PlacementCase> {};

// Each draw may point anywhere, so the test checks the shift's length on every draw but its
// direction only over all 200 draws together.
TEST_P(Placement, AThirdOfTheWayWithinLimitsShiftedByAThirdOfThatInAnyDirection) {
    const PlacementCase& c = GetParam();
    // Both start outside the range of atan2, which is -pi to pi, so the first draw replaces them.
    float smallestAngle = 10.f;
    float largestAngle = -10.f;
    ZRandom random(17);
    for (int draw = 0; draw < 200; ++draw) {
        const eng::Vec2 p =
            ZFloatingObject::initialPosition(b2Vec2(c.boat.x, c.boat.y), b2Vec2(c.buoy.x, c.buoy.y), random);
        const eng::Vec2 shift = p - c.centre;
        EXPECT_NEAR(shift.length(), c.shift, 1e-2f);
        // A shift of length zero has no direction, and atan2(0, 0) would only add a meaningless 0.
        if (c.shift > 0.f) {
            const float angle = std::atan2(shift.y, shift.x);
            smallestAngle = std::fmin(smallestAngle, angle);
            largestAngle = std::fmax(largestAngle, angle);
        }
    }
    // With pi about 3.14, the bounds of 2.5 ask for at least one draw within about 0.64 rad of
    // each end of the range.
    if (c.shift > 0.f) {
        // The directions spread over the whole circle.
        EXPECT_LT(smallestAngle, -2.5f);
        EXPECT_GT(largestAngle, 2.5f);
    }
}

// A third of the distance is kept between 170.7 and 256 points. At 1200 the third is 400 and
// becomes 256, with a shift of 85.3; at 300 it is 100 and becomes 170.7, with a shift of 56.9; at
// 600 it is 200 and stays, with a shift of 66.7. With the boat on the buoy there is no direction
// to go, so both offset and shift are zero.
INSTANTIATE_TEST_SUITE_P(
    Distances, Placement,
    testing::Values(PlacementCase{{0, 0}, {0, 1200}, {0, 256}, 256.f / 3.f},         // far: 256 ahead
                    PlacementCase{{0, 0}, {0, 300}, {0, 512.f / 3.f}, 512.f / 9.f},  // near: 170.7
                    PlacementCase{{0, 0}, {0, 600}, {0, 200}, 200.f / 3.f},          // a third
                    PlacementCase{{100, 50}, {-500, 50}, {-100, 50}, 200.f / 3.f},   // any heading
                    PlacementCase{{30, 40}, {30, 40}, {30, 40}, 0.f}));              // on the buoy

class FloatingObjects : public FieldTest {
protected:
    // Every object is laid out with the same two points, so within a test positions differ only by
    // what the shared generator draws next.
    template <class Kind>
    std::unique_ptr<Kind> laidOut() {
        auto object = made<Kind>();
        object->initializeLayout(m_layer, m_world.get(), eng::Vec2(0.f, 0.f), eng::Vec2(0.f, 1200.f),
                                 m_random);
        return object;
    }
    template <class Kind>
    std::unique_ptr<Kind> made() {
        // The branch has to be chosen at compile time: with a plain if, both constructor calls
        // would have to compile for every Kind.
        if constexpr (std::is_same_v<Kind, ZScubaDiver>) {
            return std::make_unique<Kind>(m_diverPictures);
        } else {
            return std::make_unique<Kind>();
        }
    }
    // Counts every body of the world, so tests compare it before and after rather than with a
    // fixed number.
    size_t bodies() const { return static_cast<size_t>(m_world->GetBodyCount()); }
    // The race steps of `seconds` in the water, as the field's tick gives them.
    static void stayInWater(ZFloatingObject& object, float seconds) {
        // Age comes from the number of update calls. At 0.04 s a step, 15 s are 375 calls.
        for (long step = 0; step < ZRaceClock::stepsIn(seconds); ++step) {
            object.update(ZConfig::updateFrequency());
        }
    }

    // As a fixture member it outlives the divers, which are locals of the test bodies.
    ZScubaDiverPictures m_diverPictures;  // as the event sequence holds them for its divers
    ZRandom m_random{5};                  // the race's generator
};

TEST_F(FloatingObjects, LayingOutMakesAStillTaggedBodyUnderItsSprite) {
    auto diver = laidOut<ZScubaDiver>();
    ASSERT_NE(diver->body(), nullptr);
    ASSERT_NE(diver->sprite(), nullptr);
    EXPECT_EQ(diver->sprite()->getParent(), m_layer);
    EXPECT_EQ(diver->sprite()->getZOrder(), ZBoat::kWakeZOrder);
    const b2Vec2 metres = diver->body()->GetPosition();
    // The body is placed in metres and the sprite in points, 64 to the metre.
    EXPECT_NEAR(metres.x * 64.f, diver->sprite()->getPosition().x, 1e-3f);
    EXPECT_NEAR(metres.y * 64.f, diver->sprite()->getPosition().y, 1e-3f);
    EXPECT_EQ(diver->body()->GetType(), b2_dynamicBody);
    EXPECT_EQ(diver->body()->GetLinearVelocity(), b2Vec2(0.f, 0.f));
    EXPECT_NE(diver->body()->GetFixtureList(), nullptr);
    // The tag leads from a body back to its object, which is how code holding only the body can
    // find it.
    const ZUserDataInBody* tag = ZUserDataInBody::ofBody(diver->body());
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetDataType(), USER_DATA_FLOATING_OBJECT);
    EXPECT_EQ(tag->GetData(), diver.get());
    EXPECT_EQ(effectsPlayed(ZAudioManager::BUBBLES_SOUND), 1u);

    // The world is not stepped here, so only update can bring the sprite along: 2 m and 3 m become
    // 128 and 192 points.
    diver->body()->SetTransform(b2Vec2(2.f, 3.f), 0.f);
    diver->update(0.04f);
    EXPECT_EQ(diver->sprite()->getPosition(), eng::Vec2(128.f, 192.f));
}

TEST_F(FloatingObjects, ObjectsOfOneSheetAreDrawnTogetherInWhateverOrderTheyCame) {
    // Divers and starfish come from different sheets; laid out in turns, each sheet is still one
    // draw call (and one more for the map under them).
    std::vector<std::unique_ptr<ZFloatingObject>> objects;
    // Drawn in order of arrival, the alternating sheets would need four calls and the map a fifth;
    // grouped by sheet they need two and the map a third.
    for (int i = 0; i < 4; ++i) {
        if (i % 2) {
            objects.push_back(laidOut<ZScubaDiver>());
        } else {
            objects.push_back(laidOut<ZStarfish>());
        }
    }
    eng::Renderer null(nullptr);
    null.beginFrame(eng::Color4B{0, 0, 0, 255});
    m_layer->visit(null, eng::AffineTransform::identity(), 255);
    null.endFrame();
    EXPECT_EQ(null.drawCallsLastFrame(), 3);
}

TEST_F(FloatingObjects, AnUntouchedObjectLeavesOnceFifteenSecondsOfRaceStepsHavePassed) {
    captureLog();
    auto starfish = laidOut<ZStarfish>();
    eng::Sprite* sprite = starfish->sprite();
    // The extra reference keeps the sprite alive after the object lets go of it, so its parent can
    // still be read; the release at the end balances it.
    sprite->retain();
    const size_t withObject = bodies();
    eng::Clock::advance(600.0);  // the wall clock does not age it
    // Exactly 15 s is not yet too long. The single step added below takes the object over the
    // limit.
    stayInWater(*starfish, 15.0f);
    starfish->removeIfNecessary();
    EXPECT_NE(starfish->body(), nullptr);
    stayInWater(*starfish, 0.04f);
    starfish->removeIfNecessary();
    EXPECT_EQ(starfish->body(), nullptr);
    EXPECT_EQ(starfish->sprite(), nullptr);
    EXPECT_EQ(bodies(), withObject - 1);
    EXPECT_EQ(sprite->getParent(), nullptr);  // a starfish whose time is up goes at once
    EXPECT_EQ(logCount("m_world->DestroyBody(m_floatingObjectBody);"), 1u);
    EXPECT_TRUE(labelsAt(9).empty());
    // Inert afterwards.
    starfish->update(0.04f);
    // A second removal must find nothing to do, so the count of destroyed bodies stays at one.
    starfish->removeIfNecessary();
    EXPECT_EQ(logCount("m_world->DestroyBody(m_floatingObjectBody);"), 1u);
    sprite->release();
}

TEST_F(FloatingObjects, ADiverWhoseTimeIsUpSinksBeforeHisSpriteGoes) {
    auto diver = laidOut<ZScubaDiver>();
    eng::Sprite* sprite = diver->sprite();
    sprite->retain();
    stayInWater(*diver, 16.0f);
    diver->removeIfNecessary();
    EXPECT_EQ(diver->body(), nullptr);
    // The body goes at once, while the sprite stays on the layer with one action still to run.
    EXPECT_EQ(sprite->getParent(), m_layer);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    sprite->release();
}

TEST_F(FloatingObjects, TheShippedSheetsHoldEveryPictureOfTheirLife) {
    captureLog();
    auto starfish = laidOut<ZStarfish>();
    auto diver = laidOut<ZScubaDiver>();
    // The starfish leaves by a hit and the diver by timeout, so the pictures of both kinds of
    // departure are looked up; a missing one would show in the log.
    starfish->collisionWithBoat(-3);
    starfish->removeIfNecessary();
    stayInWater(*diver, 16.0f);
    diver->removeIfNecessary();
    EXPECT_EQ(logLinesContaining("not found"), 0u);
}

struct HitCase {
    bool starfish;
    long extraTime;
    const char* message;
};

// Readable test names and failure messages.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << (c.starfish ? "starfish " : "diver ") << c.extraTime;
}

class HitFloatingObject : public FloatingObjects, public testing::WithParamInterface<HitCase> {};

TEST_P(HitFloatingObject, LeavesOnTheSameTickAndShowsItsSeconds) {
    const HitCase& c = GetParam();
    std::unique_ptr<ZFloatingObject> object;
    if (c.starfish) {
        object = laidOut<ZStarfish>();
    } else {
        object = laidOut<ZScubaDiver>();
    }
    // Copied before the hit, because the body is gone by the time the label's position is compared
    // with it.
    const b2Vec2 where = object->body()->GetPosition();
    object->collisionWithBoat(c.extraTime);
    EXPECT_EQ(effectsPlayed(c.starfish ? ZAudioManager::STARFISH_COLLISION_SOUND
                                       : ZAudioManager::IRON_BUBBLES_SOUND),
              1u);
    object->removeIfNecessary();
    EXPECT_EQ(object->body(), nullptr);
    const std::vector<eng::Label*> messages = labelsAt(9);
    // A case without text expects no label, so there is no position to compare either.
    if (c.message[0] == '\0') {
        EXPECT_TRUE(messages.empty());
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getString(), c.message);
    EXPECT_NEAR(messages[0]->getPosition().x, where.x * 64.f, 1e-3f);
    EXPECT_NEAR(messages[0]->getPosition().y, where.y * 64.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HitFloatingObject,
                         testing::Values(HitCase{true, -3, "-3 secs"}, HitCase{false, 5, "+5 secs"},
                                         HitCase{true, 0, ""}, HitCase{false, 0, ""}));

TEST_F(FloatingObjects, AHitStarfishFliesToTheTopOfTheScreen) {
    m_layer->zoomPoint = eng::Vec2(100.f, 50.f);
    auto starfish = laidOut<ZStarfish>();
    eng::Sprite* sprite = starfish->sprite();
    sprite->retain();
    starfish->collisionWithBoat(-3);
    starfish->removeIfNecessary();
    // After a hit the sprite outlasts the body, whereas a starfish that times out loses its parent
    // at once.
    EXPECT_EQ(sprite->getParent(), m_layer);  // still flying
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    sprite->release();
}

TEST_F(FloatingObjects, AHitInTheStepItsTimeIsUpLeavesByTimeoutButShowsItsMessage) {
    auto starfish = laidOut<ZStarfish>();
    eng::Sprite* sprite = starfish->sprite();
    sprite->retain();
    // One step past the limit, so at the removal below both reasons to leave hold at the same
    // time.
    stayInWater(*starfish, 15.04f);
    starfish->collisionWithBoat(-3);
    starfish->removeIfNecessary();
    EXPECT_EQ(sprite->getParent(), nullptr);  // the timeout removal, not the flight
    ASSERT_EQ(labelsAt(9).size(), 1u);
    EXPECT_EQ(labelsAt(9)[0]->getString(), "-3 secs");
    sprite->release();
}

}  // namespace
