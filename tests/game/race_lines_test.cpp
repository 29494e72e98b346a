/*
 * Tests a race's start and finish lines, first as geometry and then as a boat crosses them. The
 * first fixture lays the lines out from the test map and reads back the tagged edges, coloured
 * bands and labels they leave in the physics world and the layer. The second gives a race its
 * lines, listens for contacts through the sailing field's listener and drags a hull body across
 * the edges, so a world step leads to a contact, and the contact to a change in the race. A race
 * must be started by an upward crossing before an arrival can end it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/ColorLayer.h"
#include "game/race_field_fixture.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZLines.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZTriangleCourse.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldContactListener.h"

namespace {

// The tag's data pointer holds a small integer here, not an address. The fixture must carry a tag,
// since the result of the lookup is dereferenced unchecked.
uintptr_t flagOf(const b2Fixture* fixture) {
    return reinterpret_cast<uintptr_t>(
        ZUserDataInBody::ofFixture(const_cast<b2Fixture*>(fixture))->GetData());
}

class Lines : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        m_lines = std::make_unique<ZLines>();
        m_lines->initializeLayout(m_world.get(), m_layer, m_map);
    }
    void TearDown() override {
        // The lines go before the base teardown, ahead of the world and layer they were laid out
        // in.
        m_lines.reset();
        FieldTest::TearDown();
    }

    // The edge of `kind` with `flag`, or null.
    b2Fixture* edge(ZUserDataTypeInBody kind, uintptr_t flag) const {
        for (b2Fixture* f = m_lines->body()->GetFixtureList(); f; f = f->GetNext()) {
            const ZUserDataInBody* tag = ZUserDataInBody::ofFixture(f);
            // The null test comes first because flagOf would dereference a missing tag.
            if (tag && tag->GetDataType() == kind && flagOf(f) == flag) {
                return f;
            }
        }
        return nullptr;
    }

    // The ends are compared in order, so an edge with its vertices swapped fails. A failed ASSERT
    // leaves only this helper, and the calling test goes on to its next edge.
    static void expectEdge(const b2Fixture* fixture, b2Vec2 from, b2Vec2 to) {
        ASSERT_NE(fixture, nullptr);
        // The shape's type must be settled before the static_cast below, which checks nothing
        // itself.
        ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
        EXPECT_TRUE(fixture->IsSensor());
        const auto* shape = static_cast<const b2EdgeShape*>(fixture->GetShape());
        EXPECT_FLOAT_EQ(shape->m_vertex1.x, from.x);
        EXPECT_FLOAT_EQ(shape->m_vertex1.y, from.y);
        EXPECT_FLOAT_EQ(shape->m_vertex2.x, to.x);
        EXPECT_FLOAT_EQ(shape->m_vertex2.y, to.y);
    }

    std::unique_ptr<ZLines> m_lines;
};

TEST_F(Lines, BandsComeFromTheMapInLayerPoints) {
    EXPECT_EQ(m_lines->startLine(), eng::Rect(-128.f, 320.f, 256.f, 64.f));
    EXPECT_EQ(m_lines->arrivalLine(), eng::Rect(256.f, 512.f, 64.f, 256.f));
    const ZUserDataInBody* bodyTag = ZUserDataInBody::ofBody(m_lines->body());
    ASSERT_NE(bodyTag, nullptr);
    EXPECT_EQ(bodyTag->GetDataType(), USER_DATA_LINES);
    // The body's tag leads back to the ZLines object itself, unlike the edges' tags, which carry a
    // flag.
    EXPECT_EQ(bodyTag->GetData(), m_lines.get());
}

TEST_F(Lines, EachLineHasAFarEdgeAndAnEnteringEdge) {
    // Start entered from the bottom: (−128, 320, 256, 64) points is (−2, 5, 4, 1) m.
    expectEdge(edge(USER_DATA_START_LINE, 0), b2Vec2(-2.f, 6.f), b2Vec2(2.f, 6.f));
    // Flag 1 marks the edge met first when sailing the right way, flag 0 the one behind it. At 64
    // points to the metre the band's bottom is 320 / 64 = 5 m and its top (320 + 64) / 64 = 6 m.
    expectEdge(edge(USER_DATA_START_LINE, 1), b2Vec2(-2.f, 5.f), b2Vec2(2.f, 5.f));
    // Arrival entered from the left: (4, 8, 1, 4) m.
    expectEdge(edge(USER_DATA_ARRIVAL_LINE, 0), b2Vec2(5.f, 8.f), b2Vec2(5.f, 12.f));
    expectEdge(edge(USER_DATA_ARRIVAL_LINE, 1), b2Vec2(4.f, 8.f), b2Vec2(4.f, 12.f));
}

TEST_F(Lines, OnlyTheEnteringEdgesAreRecognised) {
    EXPECT_TRUE(m_lines->isStartLineFixture(edge(USER_DATA_START_LINE, 1)));
    EXPECT_FALSE(m_lines->isStartLineFixture(edge(USER_DATA_START_LINE, 0)));
    // Both edges on the entering side carry flag 1, so the kind has to be compared as well as the
    // flag.
    EXPECT_FALSE(m_lines->isStartLineFixture(edge(USER_DATA_ARRIVAL_LINE, 1)));
    EXPECT_TRUE(m_lines->isArrivalLineFixture(edge(USER_DATA_ARRIVAL_LINE, 1)));
    EXPECT_FALSE(m_lines->isArrivalLineFixture(edge(USER_DATA_ARRIVAL_LINE, 0)));
    EXPECT_FALSE(m_lines->isArrivalLineFixture(edge(USER_DATA_START_LINE, 1)));
    EXPECT_FALSE(m_lines->isStartLineFixture(nullptr));
}

TEST_F(Lines, BandsAndLabelsStandOnTheSideTheBoatComesFrom) {
    std::vector<eng::Rect> bands;
    for (eng::Node* child : m_layer->getChildren()) {
        if (dynamic_cast<eng::ColorLayer*>(child) && child->getZOrder() == 3) {
            bands.emplace_back(child->getPosition(), child->getContentSize());
            EXPECT_EQ(child->getColor(), (eng::Color3B{247, 147, 30}));
        }
    }
    // The comparison also fixes the order of the children: the start band comes before the arrival
    // band.
    EXPECT_EQ(bands, (std::vector<eng::Rect>{m_lines->startLine(), m_lines->arrivalLine()}));
    const std::vector<eng::Label*> labels = labelsAt(3);
    ASSERT_EQ(labels.size(), 2u);
    for (const eng::Label* label : labels) {
        if (label->getString() == "Start") {
            // Centred along the band and 20 points outside its entering side: x = −128 + 256 / 2 =
            // 0, y = 320 − 20 = 300.
            EXPECT_EQ(label->getPosition(), eng::Vec2(0.f, 300.f));
            EXPECT_FLOAT_EQ(label->getRotation(), 0.f);
        } else {
            EXPECT_EQ(label->getString(), "Finish");
            // The same rule turned a quarter: x = 256 − 20 = 236, y = 512 + 256 / 2 = 640.
            EXPECT_EQ(label->getPosition(), eng::Vec2(236.f, 640.f));
            EXPECT_FLOAT_EQ(label->getRotation(), 90.f);
        }
    }
}

int fixtureCount(b2Body* body) {
    int count = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ++count;
    }
    return count;
}

TEST_F(Lines, AnUnknownEnteringSideBuildsNoEdge) {
    EXPECT_EQ(m_lines->buildLineBody(eng::Rect(0.f, 0.f, 64.f, 64.f), "top", USER_DATA_START_LINE), nullptr);
    // Still the two edges of each of the two lines from SetUp, so the refused call left nothing on
    // the body.
    EXPECT_EQ(fixtureCount(m_lines->body()), 4);
}

TEST_F(Lines, AMapWithoutLinesGivesNoLineAndSaysSo) {
    captureLog();
    ZLines lines;
    lines.initializeLayout(m_world.get(), m_layer,
                           loadMap(std::string(BRISAVEL_TEST_DATA_DIR) + "/race/race_course_no_lines.tmx"));
    EXPECT_EQ(lines.startLine(), eng::Rect());
    EXPECT_EQ(lines.arrivalLine(), eng::Rect());
    EXPECT_EQ(fixtureCount(lines.body()), 0);
    // With no start edge built, a null fixture must still not count as a match.
    EXPECT_FALSE(lines.isStartLineFixture(nullptr));
    EXPECT_EQ(logCount("Course map has no startLine object in the group Lines"), 1u);
    EXPECT_EQ(logCount("Course map has no arrivalLine object in the group Lines"), 1u);
}

TEST_F(Lines, LineObjectsAreFoundByTheirFlag) {
    EXPECT_EQ(ZLines::findLineDictionary(m_map, "noSuchLine"), nullptr);
    const eng::ValueMap* arrival = ZLines::findLineDictionary(m_map, "arrivalLine");
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->at("enteringSide").asString(), "left");
}

// The boat, as the line handler sees it: a body tagged as the race's boat, about the hull's size
// (2.8 × 0.9 m, longer than a band is wide), moved by hand across the bands.
class RaceLineCrossing : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        m_race = std::make_unique<ZRaceAgainstTime>(new ZTriangleCourse());
        m_race->raceLines()->initializeLayout(m_world.get(), m_layer, m_map);
        m_listener = std::make_unique<ZSailingFieldContactListener>(m_race.get());
        m_world->SetContactListener(m_listener.get());
        m_boatTag = std::make_unique<ZUserDataInBody>(USER_DATA_BOAT, m_race->boat());
        b2BodyDef definition;
        // Box2D makes contacts only where at least one of the two bodies is dynamic, so the edges
        // would not notice a static or kinematic hull.
        definition.type = b2_dynamicBody;
        definition.position = b2Vec2(0.f, 0.f);
        definition.allowSleep = false;  // moved by hand, never by its own speed
        // The tag has to be in the definition before CreateBody, which reads it once. The tag
        // names the race's own boat, so contacts of this stand-alone hull are taken for that
        // boat's.
        m_boatTag->attachTo(definition);
        m_hull = m_world->CreateBody(&definition);
        b2PolygonShape box;
        // SetAsBox takes half the width and half the height.
        box.SetAsBox(1.4f, 0.45f);
        m_hull->CreateFixture(&box, 1.f);
    }
    void TearDown() override {
        // The world holds a plain pointer to the listener, so it is detached before the listener
        // is destroyed. The listener in turn was given the race, and goes before it.
        m_world->SetContactListener(nullptr);
        m_listener.reset();
        m_race.reset();
        FieldTest::TearDown();
    }

    // Sails in a straight line from `from` to `to` (bow along the way), stepping the world every 5 cm.
    void sail(b2Vec2 from, b2Vec2 to) {
        b2Vec2 way = to - from;
        // Normalize returns the old length and leaves `way` a unit vector, so `done` below counts
        // metres.
        const float length = way.Normalize();
        const float angle = std::atan2(way.y, way.x);
        for (float done = 0.f; done <= length; done += 0.05f) {
            // SetTransform places the hull without sweeping the path between, and contacts are
            // found in the Step that follows. Steps of 5 cm cannot jump an edge, while the leap to
            // the start of another leg touches nothing on its way.
            m_hull->SetTransform(from + done * way, angle);
            m_world->Step(1.f / 60.f, 8, 1);
        }
    }

    // Kept out of SetUp, so the tests of the start line alone run with no buoys laid out.
    void layOutCourse() { m_race->course()->initializeLayout(m_world.get(), m_layer, m_map); }

    // Observes the boat inside each remaining buoy's zone on the clockwise side, then beyond it.
    void roundRemainingBuoys() {
        ZBuoyPassDetector* detector = m_race->boat()->getBuoyPassDetector();
        // Ends only when the detector has no next buoy, so each pair of checks must make it move
        // on.
        while (ZBuoy* buoy = detector->getNextBuoyToPass()) {
            const float a = buoy->passingAngle();
            const b2Vec2 centre = buoy->body()->GetPosition();
            // For a passing angle of 0 the two points lie at about (4.90, −0.99) and (4.13, 2.82)
            // m from the buoy, on either side of that angle.
            detector->check(centre + 5.f * b2Vec2(std::cos(a - 0.2f), std::sin(a - 0.2f)));
            detector->check(centre + 5.f * b2Vec2(std::cos(a + 0.6f), std::sin(a + 0.6f)));
        }
    }

    std::unique_ptr<ZRaceAgainstTime> m_race;
    std::unique_ptr<ZSailingFieldContactListener> m_listener;
    std::unique_ptr<ZUserDataInBody> m_boatTag;
    b2Body* m_hull = nullptr;
};

TEST_F(RaceLineCrossing, SailingUpThroughTheStartStartsTheStopwatchWithTheHorn) {
    // The bow is 1.4 m ahead of the centre, so it meets the entering edge (y = 5) with the centre
    // at 3.6 and the far edge (y = 6) at 4.6.
    sail(b2Vec2(0.f, 2.f), b2Vec2(0.f, 8.5f));
    EXPECT_TRUE(m_race->isStopWatchStarted());
    EXPECT_EQ(effectsPlayed(ZAudioManager::AIR_HORN_SOUND), 1u);
}

TEST_F(RaceLineCrossing, SailingDownThroughTheStartDoesNotStartIt) {
    // The hull touches the same two edges, but the far one first, so touching the entering edge is
    // not enough to start the race.
    sail(b2Vec2(0.f, 8.5f), b2Vec2(0.f, 2.f));
    EXPECT_FALSE(m_race->isStopWatchStarted());
    EXPECT_EQ(effectsPlayed(ZAudioManager::AIR_HORN_SOUND), 0u);
}

TEST_F(RaceLineCrossing, ArrivalFromTheRightSideEndsARaceWithEveryBuoyRounded) {
    sail(b2Vec2(0.f, 2.f), b2Vec2(0.f, 8.5f));
    layOutCourse();
    roundRemainingBuoys();
    runRaceSteps(*m_race, 42.0);
    sail(b2Vec2(1.f, 10.f), b2Vec2(8.f, 10.f));
    EXPECT_TRUE(m_race->raceTerminated());
    EXPECT_EQ(m_race->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    // One horn for the start and one for the finish.
    EXPECT_EQ(effectsPlayed(ZAudioManager::AIR_HORN_SOUND), 2u);
}

TEST_F(RaceLineCrossing, ArrivalFromTheWrongSideEndsNothing) {
    sail(b2Vec2(0.f, 2.f), b2Vec2(0.f, 8.5f));
    layOutCourse();
    roundRemainingBuoys();
    runRaceSteps(*m_race, 42.0);
    // The hull is set down at x = 8 with its stern at 6.6 to 9.4 m, clear of the far edge at x =
    // 5, which it then meets before the entering one.
    sail(b2Vec2(8.f, 10.f), b2Vec2(1.f, 10.f));
    EXPECT_FALSE(m_race->raceTerminated());
    EXPECT_EQ(m_race->getRaceStatus(), RACE_IN_EXECUTION);
}

TEST_F(RaceLineCrossing, ArrivalWithABuoyLeftGoesOnUntilCrossedAgainAfterRounding) {
    sail(b2Vec2(0.f, 2.f), b2Vec2(0.f, 8.5f));
    layOutCourse();
    runRaceSteps(*m_race, 30.0);
    sail(b2Vec2(1.f, 10.f), b2Vec2(8.f, 10.f));
    EXPECT_FALSE(m_race->raceTerminated());
    // The single horn is the one from the start.
    EXPECT_EQ(effectsPlayed(ZAudioManager::AIR_HORN_SOUND), 1u);

    roundRemainingBuoys();
    // The hull is put back to the left of the line, so this is a new contact with the entering
    // edge.
    sail(b2Vec2(1.f, 10.f), b2Vec2(8.f, 10.f));
    EXPECT_TRUE(m_race->raceTerminated());
}

}  // namespace
