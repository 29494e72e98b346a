// Contact dispatch on a bare world: which contacts reach the race, and the line-edge counting that
// makes a line count only when it is crossed from its entering side.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ZAudioManager.h"
#include "app/ZConfig.h"
#include "engine/AudioEngine.h"
#include "game/race_fixtures.h"
#include "race/ZBasicCourse.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZScubaDiver.h"
#include "race/ZScubaDiverPictures.h"
#include "race/ZStarfish.h"
#include "simulation/AbstractContactHandler.h"
#include "simulation/ZBoat.h"
#include "simulation/ZBoatLinesContactHandler.h"
#include "simulation/ZSailingFieldContactListener.h"
#include "simulation/ZUserDataInBody.h"

namespace {

// Carries a small number in the pointer-sized data field of a tag. The result is a value, not an
// address, and must not be dereferenced.
void* flag(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

// A world with the real listener, a start band from y = 5 to 6 m and an arrival band from x = 10 to
// 11 m (entered from the left), and a small boat-tagged box that the test moves by hand.
class ContactDispatch : public FreshStoreTest {
protected:
    // The listener is given the race, so the race has to exist first, and both exist before the
    // lines and the boat. The boat starts at the origin, clear of both bands. Audio requests are
    // cleared last so that horn counts start from zero.
    void SetUp() override {
        FreshStoreTest::SetUp();
        eng::AudioEngine::instance().useSilentDevice(true);
        m_race = std::make_unique<ZRaceAgainstTime>(new ZBasicCourse());
        m_listener = std::make_unique<ZSailingFieldContactListener>(m_race.get());
        m_world.SetContactListener(m_listener.get());
        buildLines();
        m_boat = makeBox(USER_DATA_BOAT, m_race->boat(), b2Vec2(0.f, 0.f));
        eng::AudioEngine::instance().clearRequests();
    }

    void TearDown() override {
        // The world is a member and outlives this method, so it must let go of the listener before
        // the listener is destroyed. The listener in turn goes before the race it points to.
        m_world.SetContactListener(nullptr);
        m_listener.reset();
        m_race.reset();
        FreshStoreTest::TearDown();
    }

    // Four edges on one static body. The flag 1 marks the edge a boat meets first on a valid
    // crossing: y = 5 when it comes from below, x = 10 when it comes from the left. The far edges
    // carry 0.
    void buildLines() {
        b2BodyDef def;
        m_tags.push_back(std::make_unique<ZUserDataInBody>(USER_DATA_LINES, nullptr));
        m_tags.back()->attachTo(def);
        b2Body* lines = m_world.CreateBody(&def);
        addEdge(lines, b2Vec2(-2.f, 6.f), b2Vec2(2.f, 6.f), USER_DATA_START_LINE, 0);
        addEdge(lines, b2Vec2(-2.f, 5.f), b2Vec2(2.f, 5.f), USER_DATA_START_LINE, 1);
        addEdge(lines, b2Vec2(11.f, 3.f), b2Vec2(11.f, 7.f), USER_DATA_ARRIVAL_LINE, 0);
        addEdge(lines, b2Vec2(10.f, 3.f), b2Vec2(10.f, 7.f), USER_DATA_ARRIVAL_LINE, 1);
    }

    void addEdge(b2Body* body, b2Vec2 from, b2Vec2 to, ZUserDataTypeInBody kind, uintptr_t entering) {
        b2EdgeShape edge;
        edge.SetTwoSided(from, to);
        b2FixtureDef def;
        def.shape = &edge;
        // A sensor reports the beginning and end of a contact but does not push, so the boat
        // passes through the line.
        def.isSensor = true;
        m_tags.push_back(std::make_unique<ZUserDataInBody>(kind, flag(entering)));
        m_tags.back()->attachTo(def);
        // Box2D copies the shape and the definition here, so both can be locals. The tag is
        // different: the fixture keeps pointing at it, which is why it lives in m_tags.
        body->CreateFixture(&def);
    }

    // A dynamic box of `size` (metres); untagged when `type` is negative.
    b2Body* makeBox(int type, void* data, b2Vec2 at, b2Vec2 size = b2Vec2(0.6f, 0.4f)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        if (type >= 0) {
            m_tags.push_back(std::make_unique<ZUserDataInBody>(static_cast<ZUserDataTypeInBody>(type), data));
            // The tag has to be in the definition before CreateBody reads it.
            m_tags.back()->attachTo(def);
        }
        b2Body* body = m_world.CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half extents, so the default 0.6 by 0.4 m box is passed as 0.3 and 0.2.
        box.SetAsBox(size.x / 2.f, size.y / 2.f);
        body->CreateFixture(&box, 1.f);
        return body;
    }

    // Moves `body` in small steps from `from` to `to`, letting the world find the contacts; the race
    // steps after each, as in the field's tick.
    void sail(b2Body* body, b2Vec2 from, b2Vec2 to) {
        // The loop includes both ends, giving 61 positions. A 7 m trip moves about 0.12 m per
        // step, far less than the size of the boxes, so no edge can be jumped over between two
        // steps.
        const int steps = 60;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            body->SetTransform(from + t * (to - from), 0.f);
            // Clears whatever speed the solver gave the body when it hit something, so that its
            // path follows the given line only.
            body->SetLinearVelocity(b2Vec2(0.f, 0.f));
            body->SetAwake(true);  // a body moved by hand never falls asleep out of its contacts
            m_world.Step(1.f / 60.f, 8, 1);
            runRaceSteps(*m_race, ZConfig::updateFrequency());
        }
    }

    // Counts requests since the last clearRequests, so a test that starts the race itself clears
    // them before the crossing it wants to measure.
    int hornsPlayed() const {
        int count = 0;
        for (const eng::AudioRequest& r : eng::AudioEngine::instance().requests()) {
            count += r.kind == eng::AudioRequest::Kind::PlayEffect && r.file == ZAudioManager::AIR_HORN_SOUND;
        }
        return count;
    }

    int lineContacts() const { return m_listener->linesHandler()->lineContactCount(); }

    // No gravity, because the map is seen from above and bodies move only by sail() or by being
    // pushed.
    b2World m_world{b2Vec2(0.f, 0.f)};
    std::unique_ptr<ZRaceAgainstTime> m_race;
    std::unique_ptr<ZSailingFieldContactListener> m_listener;
    // Bodies and fixtures hold plain pointers to these tags. Each tag is allocated separately, so
    // its address stays the same as the vector grows.
    std::vector<std::unique_ptr<ZUserDataInBody>> m_tags;
    // Owned by m_world, and replaced through DestroyBody when a test needs another hull.
    b2Body* m_boat = nullptr;
};

// One trip in a straight line, with the state of the race before it and what must be true after
// it. The stopwatch is expected to run in every case that starts with the race under way, even
// once the race has ended.
struct Crossing {
    const char* name;
    b2Vec2 from;
    b2Vec2 to;
    b2Vec2 boatSize;
    bool raceAlreadyStarted;
    bool expectStopwatch;
    int expectHorns;
    int expectStatus;
};

class LineCrossing : public ContactDispatch, public testing::WithParamInterface<Crossing> {};

TEST_P(LineCrossing, CountsOnlyFromTheEnteringSide) {
    const Crossing& c = GetParam();
    if (c.raceAlreadyStarted) {
        m_race->startStopWatch();
        runRaceSteps(*m_race, 1.0);
        // Starting the race by hand may leave requests behind, and only the horn of the crossing
        // itself should count.
        eng::AudioEngine::instance().clearRequests();
    }
    // The boat from SetUp has the wrong size and place. It is removed first so that only one body
    // carries the boat tag.
    m_world.DestroyBody(m_boat);
    m_boat = makeBox(USER_DATA_BOAT, m_race->boat(), c.from, c.boatSize);
    sail(m_boat, c.from, c.to);
    EXPECT_EQ(m_race->isStopWatchStarted(), c.expectStopwatch) << c.name;
    EXPECT_EQ(hornsPlayed(), c.expectHorns) << c.name;
    EXPECT_EQ(m_race->getRaceStatus(), c.expectStatus) << c.name;
    // Every contact that began has ended once the boat is clear of the bands.
    EXPECT_EQ(lineContacts(), 0) << c.name;
}

// A hull is 2.8 m long and about 0.94 m wide; the bands are 1 m thick, so a hull crossing one always
// touches both of its edges for a while.
const b2Vec2 kUpTheMap(0.94f, 2.8f);
const b2Vec2 kAcrossTheMap(2.8f, 0.94f);

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCrossing,
    testing::Values(Crossing{"start line from below", b2Vec2(0.f, 2.f), b2Vec2(0.f, 9.f), kUpTheMap, false,
                             true, 1, RACE_IN_EXECUTION},
                    Crossing{"start line from above", b2Vec2(0.f, 9.f), b2Vec2(0.f, 2.f), kUpTheMap, false,
                             false, 0, RACE_NOT_YET_STARTED},
                    Crossing{"start line again after the start", b2Vec2(0.f, 2.f), b2Vec2(0.f, 9.f),
                             kUpTheMap, true, true, 0, RACE_IN_EXECUTION},
                    Crossing{"into the band from the side, out through the far edge", b2Vec2(-4.f, 5.5f),
                             b2Vec2(0.f, 9.f), b2Vec2(0.6f, 0.4f), false, false, 0, RACE_NOT_YET_STARTED},
                    Crossing{"arrival line from the left after the start", b2Vec2(7.f, 5.f),
                             b2Vec2(14.f, 5.f), kAcrossTheMap, true, true, 1, RACE_TERMINATED_WITH_SUCCESS},
                    Crossing{"arrival line from the right", b2Vec2(14.f, 5.f), b2Vec2(7.f, 5.f),
                             kAcrossTheMap, true, true, 0, RACE_IN_EXECUTION},
                    Crossing{"arrival line before the start", b2Vec2(7.f, 5.f), b2Vec2(14.f, 5.f),
                             kAcrossTheMap, false, false, 0, RACE_NOT_YET_STARTED}));

TEST_F(ContactDispatch, UntaggedBodiesTriggerNothing) {
    // The sail has no tag: it crossing the start line from below starts nothing.
    b2Body* sailBody = makeBox(-1, nullptr, b2Vec2(0.f, 3.f));
    // The same direction that starts the race for a boat, through both edges, so only the missing
    // tag can explain that nothing happens.
    sail(sailBody, b2Vec2(0.f, 3.f), b2Vec2(0.f, 8.f));
    EXPECT_FALSE(m_race->isStopWatchStarted());
    EXPECT_EQ(lineContacts(), 0);
    EXPECT_EQ(hornsPlayed(), 0);
}

// The boat is driven through the buoy's place. The two boxes may push each other, but the contact
// must neither be counted as a line nor add any time.
TEST_F(ContactDispatch, BuoyContactsArePhysicsOnly) {
    b2Body* buoy = makeBox(USER_DATA_BUOY, nullptr, b2Vec2(0.f, 2.f));
    sail(m_boat, b2Vec2(-2.f, 2.f), b2Vec2(2.f, 2.f));
    EXPECT_EQ(lineContacts(), 0);
    EXPECT_EQ(m_race->boat()->getExtraTime(), 0);
    m_world.DestroyBody(buoy);
}

// The extra time is in seconds as added to the race: 5 for the diver, -3 for the starfish, and 0
// for either before the start.
struct Hit {
    const char* name;
    bool diver;
    bool started;
    int expectExtraTime;
};

class FloatingObjectHit : public ContactDispatch, public testing::WithParamInterface<Hit> {};

TEST_P(FloatingObjectHit, ReachesTheRaceWithTheObjectsKind) {
    const Hit& h = GetParam();
    if (h.started) {
        m_race->startStopWatch();
        runRaceSteps(*m_race, 1.0);
    }
    // The diver is built from the pictures, so they are declared first and destroyed last.
    ZScubaDiverPictures pictures;
    ZScubaDiver diver(pictures);
    ZStarfish starfish;
    // The cast gives both branches one type. It also means that the pointer stored as void* in the
    // tag is always one to ZFloatingObject, whichever object was chosen.
    ZFloatingObject* object = h.diver ? static_cast<ZFloatingObject*>(&diver) : &starfish;
    makeBox(USER_DATA_FLOATING_OBJECT, object, b2Vec2(0.f, 2.f));
    // Stops at x = -0.2, where the boat's front edge is at 0.1 and overlaps the object, whose near
    // side began at -0.3. The contact is marked on the object even before the start; only the time
    // depends on the race running.
    sail(m_boat, b2Vec2(-2.f, 2.f), b2Vec2(-0.2f, 2.f));
    EXPECT_TRUE(object->collided()) << h.name;
    EXPECT_EQ(m_race->boat()->getExtraTime(), h.expectExtraTime) << h.name;
    EXPECT_EQ(lineContacts(), 0) << h.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatingObjectHit,
                         testing::Values(Hit{"scuba diver during the race", true, true, 5},
                                         Hit{"starfish during the race", false, true, -3},
                                         Hit{"scuba diver before the start", true, false, 0},
                                         Hit{"starfish before the start", false, false, 0}));

// Box2D decides which fixture of a contact comes first, so the lookups must work by kind and not
// by position. The test catches one real contact and asks for its two bodies in both orders.
TEST(ContactListenerLookups, FindTheKindInEitherFixtureOrder) {
    b2World world(b2Vec2(0.f, 0.f));
    ZUserDataInBody boatTag(USER_DATA_BOAT, nullptr);
    ZUserDataInBody linesTag(USER_DATA_LINES, nullptr);
    ZUserDataInBody edgeTag(USER_DATA_ARRIVAL_LINE, flag(1));
    // Only stores the contact pointer. Box2D owns the contact, and the pointer stays good here
    // because the world is neither stepped again nor changed before the checks.
    struct Collector : b2ContactListener {
        std::vector<b2Contact*> contacts;
        void BeginContact(b2Contact* contact) override { contacts.push_back(contact); }
    } collector;
    world.SetContactListener(&collector);

    b2BodyDef linesDef;
    linesTag.attachTo(linesDef);
    b2Body* lines = world.CreateBody(&linesDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-1.f, 0.f), b2Vec2(1.f, 0.f));
    b2FixtureDef edgeDef;
    edgeDef.shape = &edge;
    edgeDef.isSensor = true;
    edgeTag.attachTo(edgeDef);
    b2Fixture* edgeFixture = lines->CreateFixture(&edgeDef);

    b2BodyDef boatDef;
    boatDef.type = b2_dynamicBody;
    boatTag.attachTo(boatDef);
    b2Body* boat = world.CreateBody(&boatDef);
    b2PolygonShape box;
    box.SetAsBox(0.2f, 0.2f);
    boat->CreateFixture(&box, 1.f);
    // One step is enough: the box around the origin already lies across the edge, so the contact
    // begins at once.
    world.Step(1.f / 60.f, 8, 1);

    ASSERT_EQ(collector.contacts.size(), 1u);
    b2Contact* contact = collector.contacts.front();
    EXPECT_TRUE(ZSailingFieldContactListener::areThereUserData(contact));
    EXPECT_TRUE(
        ZSailingFieldContactListener::areBodyUserDataOfType(contact, USER_DATA_BOAT, USER_DATA_LINES));
    EXPECT_TRUE(
        ZSailingFieldContactListener::areBodyUserDataOfType(contact, USER_DATA_LINES, USER_DATA_BOAT));
    EXPECT_FALSE(ZSailingFieldContactListener::areBodyUserDataOfType(contact, USER_DATA_BOAT,
                                                                     USER_DATA_FLOATING_OBJECT));
    EXPECT_EQ(AbstractContactHandler::bodyUserDataOfType(contact, USER_DATA_BOAT), &boatTag);
    EXPECT_EQ(AbstractContactHandler::bodyUserDataOfType(contact, USER_DATA_LINES), &linesTag);
    // The kind asked for is that of the body, USER_DATA_LINES, while the tag returned is the
    // fixture's own, of kind USER_DATA_ARRIVAL_LINE. This is how a handler gets from the lines
    // body to the particular edge that was touched.
    EXPECT_EQ(AbstractContactHandler::fixtureUserDataOfType(contact, USER_DATA_LINES), &edgeTag);
    EXPECT_EQ(AbstractContactHandler::fixtureOfType(contact, USER_DATA_LINES), edgeFixture);
    // A kind that neither body has gives null, so callers can test for it.
    EXPECT_EQ(AbstractContactHandler::bodyUserDataOfType(contact, USER_DATA_BUOY), nullptr);
    EXPECT_EQ(AbstractContactHandler::fixtureOfType(contact, USER_DATA_BUOY), nullptr);
    // The collector is declared after the world and destroyed before it, so the world must not
    // keep its address.
    world.SetContactListener(nullptr);
}

}  // namespace
