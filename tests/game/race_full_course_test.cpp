// Whole races on the shipped courses, in the headless host with the real sailing field: the hull is
// carried along a scripted route (so the rules, not the helmsman, are under test) while the field
// ticks: start line, every buoy rounded in turn, floating objects, arrival line, time limit.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include "common/RaceFixture.h"
#include "engine/TileMap.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZCourseRegistry.h"
#include "race/ZFloatingObject.h"
#include "race/ZLines.h"
#include "scores/ZScore.h"

namespace {

class FullCourse : public RaceTest {
protected:
    static b2Vec2 metres(eng::Vec2 points) { return b2Vec2(points.x / 64.f, points.y / 64.f); }

    // Carries the hull in steps of 20 cm from where it is to `to`, bow along the way, one tick a step.
    void sailTo(b2Vec2 to) {
        const b2Vec2 from = hull()->GetPosition();
        b2Vec2 way = to - from;
        const float length = way.Normalize();
        const float angle = std::atan2(way.y, way.x);
        for (float done = 0.2f; done < length + 0.2f; done += 0.2f) {
            hull()->SetTransform(from + std::fmin(done, length) * way, angle);
            hull()->SetLinearVelocity(b2Vec2(0.f, 0.f));
            hull()->SetAngularVelocity(0.f);
            tick();
            tallyObjectsThatLeft();
        }
    }

    // An object that left the water stays in the list for the one tick after it left, so that its
    // outcome can be read: here, once, before the field drops it.
    void tallyObjectsThatLeft() {
        std::set<const ZFloatingObject*> left;
        for (const ZFloatingObject* object : field()->floatingObjects()) {
            if (object->body()) continue;
            EXPECT_EQ(m_leftAtTheLastTick.count(object), 0u) << "an object that left stayed in the list";
            m_extraTimeOfObjectsThatLeft += object->collided() ? object->extraTime() : 0;
            left.insert(object);
        }
        m_leftAtTheLastTick = left;
    }

    size_t objectsInTheWater() const {
        size_t live = 0;
        for (const ZFloatingObject* object : field()->floatingObjects()) live += object->body() ? 1 : 0;
        return live;
    }

    long m_extraTimeOfObjectsThatLeft = 0;
    std::set<const ZFloatingObject*> m_leftAtTheLastTick;

    // Out on the buoy's clockwise side, into its zone, then out through its counter-clockwise edge.
    void roundBuoy(const ZBuoy* buoy) {
        const b2Vec2 centre = buoy->body()->GetPosition();
        const auto at = [&](float angle, float distance) {
            const float a = buoy->passingAngle() + angle;
            return centre + distance * b2Vec2(std::cos(a), std::sin(a));
        };
        sailTo(at(-1.2f, 9.f));
        sailTo(at(-0.2f, 6.f));
        sailTo(at(0.7f, 6.f));
    }

    void crossStartLine() {
        const eng::Rect start = race()->raceLines()->startLine();
        sailTo(metres(eng::Vec2(start.midX(), start.maxY() + 100.f)));
    }

    // Through the arrival band from its entering side to the far side.
    void crossArrivalLine(bool fromTheLeft) {
        const eng::Rect arrival = race()->raceLines()->arrivalLine();
        if (fromTheLeft) {
            sailTo(metres(eng::Vec2(arrival.minX() - 200.f, arrival.midY())));
            sailTo(metres(eng::Vec2(arrival.maxX() + 200.f, arrival.midY())));
        } else {
            sailTo(metres(eng::Vec2(arrival.midX(), arrival.minY() - 200.f)));
            sailTo(metres(eng::Vec2(arrival.midX(), arrival.maxY() + 200.f)));
        }
    }
};

// Every course of the registry: as many legs as its route names, and its arrival line crossed from the
// side its map gives.
class FullRace : public FullCourse, public testing::WithParamInterface<std::string> {
protected:
    static bool arrivalFromTheLeft(const ZCourseRecord& course) {
        const eng::TileMap* map = eng::TileMap::create(course.tileMapFile);
        const eng::ValueMap* arrival = map ? ZLines::findLineDictionary(map, "arrivalLine") : nullptr;
        return arrival && arrival->count("enteringSide") && arrival->at("enteringSide").asString() == "left";
    }
};

TEST_P(FullRace, FromStartToArrival) {
    const ZCourseRecord& course = ZCourseRegistry::shippedRecord(GetParam());
    const int legs = int(course.route.size());
    open(course.name);
    race()->startRace();
    EXPECT_EQ(race()->getRaceStatus(), RACE_NOT_YET_STARTED);
    tick(100);  // four seconds before the start: wind shifts, but no object comes into the water
    EXPECT_TRUE(field()->floatingObjects().empty());
    EXPECT_FALSE(race()->isStopWatchStarted());

    crossStartLine();
    ASSERT_TRUE(race()->isStopWatchStarted());
    EXPECT_EQ(race()->getRaceStatus(), RACE_IN_EXECUTION);

    ZBuoyPassDetector* detector = boat()->getBuoyPassDetector();
    for (int leg = 0; leg < legs; ++leg) {
        ZBuoy* buoy = detector->getNextBuoyToPass();
        ASSERT_NE(buoy, nullptr);
        EXPECT_TRUE(buoy->buoyBlinking());
        roundBuoy(buoy);
        ASSERT_EQ(detector->nextBuoyIndex(), leg + 1) << "leg " << leg;
    }
    EXPECT_TRUE(detector->passedAllBuoys());
    EXPECT_FALSE(field()->floatingObjects().empty());

    crossArrivalLine(arrivalFromTheLeft(course));
    ASSERT_TRUE(race()->raceTerminated());
    const timeval time = race()->raceTime();
    // Every object hit counted once, however many fixtures of the hull touched it.
    const long extraTime = m_extraTimeOfObjectsThatLeft;
    EXPECT_EQ(boat()->getExtraTime(), extraTime);
    EXPECT_EQ(time.tv_sec, race()->ZRace::raceTime().tv_sec + extraTime);
    EXPECT_EQ(race()->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    ASSERT_NE(race()->score(), nullptr);
    EXPECT_EQ(race()->score()->raceTime().tv_sec, time.tv_sec);
    EXPECT_EQ(race()->score()->raceTime().tv_usec, time.tv_usec);

    // After the arrival no new object comes into the water (those in it may leave).
    for (int i = 0; i < 100; ++i) {
        const size_t before = objectsInTheWater();
        tick();
        ASSERT_LE(objectsInTheWater(), before) << "tick " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, FullRace, testing::ValuesIn(ZCourseRegistry::courseNames()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

TEST_F(FullCourse, ARaceLeftDriftingTimesOutAfterTheLimit) {
    open("Basic");
    race()->startRace();
    crossStartLine();
    ASSERT_TRUE(race()->isStopWatchStarted());
    // Ticks until the whole seconds pass the first level's 160 s (extra time from hits included).
    int ticks = 0;
    while (race()->getRaceStatus() == RACE_IN_EXECUTION && ticks < 10000) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(race()->getRaceStatus(), RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT);
    EXPECT_EQ(race()->raceTime().tv_sec, 161);
}

}  // namespace
