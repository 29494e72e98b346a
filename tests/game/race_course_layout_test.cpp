/*
 * Checks how courses turn map files into a path of buoys and how the rounding of that path is
 * detected, from a single angle up to a boat's tick. A layout reads the map's objects, gives the
 * buoys bodies in the physics world and puts them in the order of their names; a path may hold one
 * buoy several times. A detector is fed positions one at a time and walks the course's own path,
 * so the course must outlive it. The last tests show that a boat's ticks count towards the path
 * once the stopwatch runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>

#include "game/race_field_fixture.h"
#include "race/TMXMapExtension.h"
#include "race/ZBasicCourse.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZCourseRegistry.h"
#include "race/ZOlympicCourse.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZTriangleCourse.h"
#include "simulation/ZBoat.h"

namespace {

class CourseLayout : public FieldTest {
protected:
    // The buoys' bodies are made in m_world. Held by a local of the test body, the course is
    // destroyed before the fixture's TearDown; a fixture that keeps it as a member has to release
    // it there itself.
    template <class Course>
    std::unique_ptr<Course> laidOut(eng::TileMap* map) {
        auto course = std::make_unique<Course>();
        course->initializeLayout(m_world.get(), m_layer, map);
        return course;
    }

    static std::vector<int> indexes(ZAbstractCourse& course) {
        std::vector<int> result;
        for (ZBuoy* buoy : *course.buoys()) {
            result.push_back(buoy->index());
        }
        return result;
    }
};

TEST_F(CourseLayout, BuoysComeInTheOrderOfTheirNamesWithTheirPlacesAndSides) {
    auto course = laidOut<ZTriangleCourse>(m_map);
    ASSERT_EQ(indexes(*course), (std::vector<int>{0, 1, 2}));
    const std::vector<ZBuoy*>& path = *course->buoys();
    EXPECT_EQ(path[0]->position(), eng::Vec2(0.f, 704.f));
    EXPECT_EQ(path[1]->position(), eng::Vec2(-256.f, 832.f));
    EXPECT_EQ(path[2]->position(), eng::Vec2(256.f, 832.f));
    // The body is placed in metres, 64 points to one: 704 / 64 = 11.
    EXPECT_FLOAT_EQ(path[0]->body()->GetPosition().y, 11.f);
    EXPECT_EQ(path[0]->passingDirection(), b2Vec2(1.f, 0.f));
    EXPECT_EQ(path[1]->passingDirection(), b2Vec2(0.f, 1.f));
    EXPECT_EQ(path[2]->passingDirection(), b2Vec2(-1.f, 0.f));
    EXPECT_EQ(ZUserDataInBody::ofBody(path[0]->body())->GetDataType(), USER_DATA_BUOY);
    // The body leads back to its ZBuoy by a plain pointer, so the buoy must live as long as code
    // may ask its body for it.
    EXPECT_EQ(ZUserDataInBody::ofBody(path[0]->body())->GetData(), path[0]);
    for (ZBuoy* buoy : path) {
        EXPECT_FALSE(buoy->buoyBlinking());
        EXPECT_EQ(buoy->buoyColor(), (eng::Color4B{255, 255, 255, 255}));
    }
}

TEST_F(CourseLayout, TheShippedSheetHoldsEveryBuoyPicture) {
    // Capturing starts before the layout, so a picture not found while the buoys are built counts
    // too, not just those of the animation's start and stop.
    captureLog();
    auto course = laidOut<ZTriangleCourse>(m_map);
    ZBuoy* buoy = (*course->buoys())[0];
    buoy->startNextBuoyAnimation();
    buoy->stopNextBuoyAnimation();
    EXPECT_EQ(logLinesContaining("not found"), 0u);
}

TEST_F(CourseLayout, ABuoyWithoutAKnownPassingSideIsStillBuiltPassedOnItsRight) {
    for (const char* side : {"", "north"}) {
        captureLog();
        eng::ValueMap object{{"x", eng::Value("488")},
                             {"y", eng::Value("680")},
                             {"width", eng::Value("48")},
                             {"height", eng::Value("48")}};
        // In the first round the property is absent from the object, in the second it is present
        // but unknown; both must end in the same warning and direction.
        if (side[0] != '\0') {
            object["passingSide"] = eng::Value(side);
        }
        // The corner (488, 680) plus half of 48 gives (512, 704). The map's left edge lies at x
        // −512 in the layer, so the centre comes to (0, 704).
        ZBuoy buoy(0, m_world.get(), m_layer, m_map, object);
        EXPECT_EQ(logCount("warning: buoy without pass side flag"), 1u) << side;
        EXPECT_EQ(buoy.passingDirection(), b2Vec2(1.f, 0.f));
        EXPECT_EQ(buoy.position(), eng::Vec2(0.f, 704.f));
        m_log.clear();
    }
}

TEST_F(CourseLayout, BasicCourseWithThreeBuoysLogsAndRacesThemAsRead) {
    captureLog();
    // A wrong number of buoys is logged and is not fatal: the two laps of the two-buoy course are
    // not laid, and the buoys stay in the order read.
    auto course = laidOut<ZBasicCourse>(m_map);
    EXPECT_EQ(logCount("Stick buoy path should have two buoys"), 1u);
    EXPECT_EQ(indexes(*course), (std::vector<int>{0, 1, 2}));
}

TEST_F(CourseLayout, OlympicCourseSailsItsThreeBuoysInFiveLegs) {
    auto course = laidOut<ZOlympicCourse>(m_map);
    EXPECT_EQ(indexes(*course), (std::vector<int>{0, 1, 0, 2, 1}));
    // Both legs point to one object, so a state set through one, such as blinking, is seen through
    // the other, and deleting the path entry by entry would delete that buoy twice.
    EXPECT_EQ((*course->buoys())[0], (*course->buoys())[2]);
}

TEST_F(CourseLayout, ShippedBasicMapGivesTwoLapsAroundTwoBuoys) {
    eng::TileMap* map = loadMap("TileMaps/sailingField_basic.tmx");
    ASSERT_NE(map, nullptr);
    auto course = laidOut<ZBasicCourse>(map);
    EXPECT_EQ(indexes(*course), (std::vector<int>{0, 1, 0, 1}));
    const std::set<ZBuoy*> distinct(course->buoys()->begin(), course->buoys()->end());
    EXPECT_EQ(distinct.size(), 2u);
    // Destroying the course destroys each buoy once (the sanitizer build catches a double delete).
    course.reset();
}

TEST_F(CourseLayout, EveryShippedMapGivesTheRouteOfItsRecord) {
    captureLog();
    for (const ZCourseRecord& record : ZCourseRegistry::records()) {
        eng::TileMap* map = loadMap(record.tileMapFile);
        ASSERT_NE(map, nullptr) << record.name;
        // makeCourse hands over a raw pointer that the test must delete. Owned inside the loop,
        // the course is gone before the next map is laid out.
        std::unique_ptr<ZAbstractCourse> course(ZCourseRegistry::makeCourse(record.name));
        ASSERT_NE(course, nullptr) << record.name;
        course->initializeLayout(m_world.get(), m_layer, map);
        EXPECT_EQ(indexes(*course), record.route) << record.name;
    }
    // "should have" is part of the line logged when the buoys do not fit the course, as for the
    // basic course with three.
    EXPECT_EQ(logLinesContaining("should have"), 0u);
}

TEST_F(CourseLayout, AGapInTheBuoyNamesStopsThePathWithALogLine) {
    captureLog();
    auto course = std::make_unique<ZTriangleCourse>();
    eng::TileMap* map = loadMap(std::string(BRISAVEL_TEST_DATA_DIR) + "/race/race_course_gap.tmx");
    ASSERT_NE(map, nullptr);
    course->initializeLayout(m_world.get(), m_layer, map);
    EXPECT_EQ(indexes(*course), (std::vector<int>{0, 1}));
    EXPECT_EQ(logCount("Buoy path of Triangle has no buoy named 2: the path stops at 2 buoys"), 1u);
}

struct AngleCase {
    b2Vec2 direction;
    b2Vec2 point;
    float angle;
};

// Readable test names and failure messages.
void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.direction.x << "," << c.direction.y << " to " << c.point.x << "," << c.point.y;
}

class AngleFromPassing : public testing::TestWithParam<AngleCase> {};

// Buoy at (10, 5) m.
TEST_P(AngleFromPassing, IsSignedCounterClockwiseFromThePassingDirection) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(ZBuoy::angleFromDirection(c.direction, b2Vec2(10.f, 5.f), c.point), c.angle, 1e-5f);
}

constexpr float kPi = 3.14159265f;
// The angle is that of the point's offset from the buoy less that of the direction. (13, 8) lies
// (3, 3) away, π/4 from (1, 0); (8, 5) lies at π, which is π/2 from (0, 1). A point straight
// behind gives −π and not π, so code that compares these angles must expect the jump there.
INSTANTIATE_TEST_SUITE_P(
    Sides, AngleFromPassing,
    testing::Values(AngleCase{{1, 0}, {12, 5}, 0.f}, AngleCase{{1, 0}, {10, 7}, kPi / 2},
                    AngleCase{{1, 0}, {10, 3}, -kPi / 2}, AngleCase{{1, 0}, {8, 5}, -kPi},
                    AngleCase{{1, 0}, {13, 8}, kPi / 4}, AngleCase{{0, 1}, {8, 5}, kPi / 2},
                    AngleCase{{0, 1}, {12, 5}, -kPi / 2}, AngleCase{{-1, 0}, {10, 3}, kPi / 2},
                    AngleCase{{0, -1}, {12, 5}, kPi / 2}, AngleCase{{0, -1}, {10, 7}, -kPi}));

TEST_F(CourseLayout, BuoyAngleIsMeasuredFromItsBody) {
    auto course = laidOut<ZTriangleCourse>(m_map);
    ZBuoy* buoy = (*course->buoys())[0];  // at (0, 11) m, passed on its right
    EXPECT_NEAR(buoy->angleFromPassing(b2Vec2(2.f, 11.f)), 0.f, 1e-5f);
    EXPECT_NEAR(buoy->angleFromPassing(b2Vec2(0.f, 13.f)), kPi / 2, 1e-5f);
    EXPECT_NEAR(buoy->angleFromPassing(b2Vec2(-2.f, 11.f)), -kPi, 1e-5f);
}

class PassDetection : public CourseLayout {
protected:
    // The first buoy is set blinking by hand, which startRace does in a race; the detector then
    // moves the blinking on. Log capture comes last to keep the layout's lines out of the counts.
    void SetUp() override {
        CourseLayout::SetUp();
        m_course = laidOut<ZTriangleCourse>(m_map);
        m_detector.reset(m_course->createBuoyPassDetector());
        (*m_course->buoys())[0]->startNextBuoyAnimation();
        captureLog();
    }
    // The detector goes before the course whose path it reads, and both go before the base
    // fixture's TearDown, as the buoys' bodies are in m_world.
    void TearDown() override {
        m_detector.reset();
        m_course.reset();
        CourseLayout::TearDown();
    }

    // A point 5 m from the buoy at `angle` from its passing direction.
    static b2Vec2 around(const ZBuoy* buoy, float angle) {
        // Adding to the passing angle lets one list of angles serve a buoy passed on any side. For
        // buoy 0 at (0, 11) with direction (1, 0), 0.54 gives about (4.29, 13.57).
        const float a = buoy->passingAngle() + angle;
        return buoy->body()->GetPosition() + 5.f * b2Vec2(std::cos(a), std::sin(a));
    }

    void observe(std::initializer_list<float> angles) {
        // Fetched once, so the angles stay around the same buoy even if one of them completes its
        // rounding. A buoy must be left to pass, since the pointer is null at the path's end.
        ZBuoy* buoy = m_detector->getNextBuoyToPass();
        for (float angle : angles) {
            m_detector->check(around(buoy, angle));
        }
    }

    std::unique_ptr<ZTriangleCourse> m_course;
    std::unique_ptr<ZBuoyPassDetector> m_detector;
};

struct PassCase {
    const char* name;
    std::vector<float> angles;  // observations around the next buoy, radians from its passing direction
    bool rounded;
};

// Readable test names and failure messages.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class PassRule : public PassDetection, public testing::WithParamInterface<PassCase> {};

// A rounding takes an observation inside the zone on the clockwise side of the passing direction,
// then one outside past the counter-clockwise edge: −0.2 enters, 0.54 leaves, and the index goes
// to 1. The zone's edge lies between 0.2 and 0.54 radians, so another width may call for other
// angles here.
TEST_P(PassRule, RoundsOnlyFromTheClockwiseSideOutThroughTheCounterClockwiseEdge) {
    const PassCase& c = GetParam();
    // Kept before the checks, because the detector answers with another buoy once this one is
    // passed.
    ZBuoy* first = m_detector->getNextBuoyToPass();
    for (float angle : c.angles) {
        m_detector->check(around(first, angle));
    }
    EXPECT_EQ(m_detector->nextBuoyIndex(), c.rounded ? 1 : 0);
    EXPECT_EQ(effectsPlayed(ZAudioManager::SHIP_BELL), c.rounded ? 1u : 0u);
    EXPECT_EQ(logCount("Ok, the buoy is passed"), c.rounded ? 1u : 0u);
    EXPECT_EQ(first->buoyBlinking(), !c.rounded);
    EXPECT_EQ((*m_course->buoys())[1]->buoyBlinking(), c.rounded);
}

// An angle of exactly 0 belongs to the counter-clockwise side, so it cannot begin a rounding to
// port. From −0.6 to 0.6 no observation falls inside the zone, so a hull that crosses it between
// two checks is not counted.
INSTANTIATE_TEST_SUITE_P(
    Observations, PassRule,
    testing::Values(PassCase{"ClockwiseInCounterClockwiseOut", {-0.2f, 0.54f}, true},
                    PassCase{"WaitsInsideTheZone", {-1.0f, -0.2f, 0.1f, 0.3f, 0.6f}, true},
                    PassCase{"ExactlyOnTheRayCountsAsCounterClockwiseEntry", {0.f, 0.6f}, false},
                    PassCase{"WrongSense", {0.2f, -0.6f}, false},
                    PassCase{"BackOutTheWayItCame", {-0.2f, -0.6f}, false},
                    PassCase{"JumpsAcrossTheWedge", {-0.6f, 0.6f}, false},
                    PassCase{"NeverInside", {1.0f, 2.0f, -2.0f}, false}),
    [](const testing::TestParamInfo<PassCase>& param) { return std::string(param.param.name); });

// Buoy "0" of the test course kept to starboard: the same observations round it only the other way.
class StarboardPassRule : public PassRule {
protected:
    // Calls CourseLayout's SetUp and not PassDetection's, which would first lay out the unchanged
    // map. The picture is copied beside the edited map because a TMX file names its pictures
    // relative to itself. The inherited TearDown releases both members.
    void SetUp() override {
        CourseLayout::SetUp();
        std::string text = readText(std::string(BRISAVEL_TEST_DATA_DIR) + "/race/race_course.tmx");
        const std::string side = R"(<property name="passingSide" value="right"/>)";
        text.insert(text.find(side) + side.size(), R"(<property name="rounding" value="starboard"/>)");
        const std::string path = m_folder + "/race_course.tmx";
        std::ofstream(path) << text;
        std::filesystem::copy_file(std::string(BRISAVEL_TEST_DATA_DIR) + "/race/fixture_tile.png",
                                   m_folder + "/fixture_tile.png");
        m_course = laidOut<ZTriangleCourse>(loadMap(path));
        m_detector.reset(m_course->createBuoyPassDetector());
        (*m_course->buoys())[0]->startNextBuoyAnimation();
        captureLog();
    }
    static std::string readText(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_P(StarboardPassRule, RoundsOnlyFromTheCounterClockwiseSideOutThroughTheClockwiseEdge) {
    const PassCase& c = GetParam();
    ZBuoy* first = m_detector->getNextBuoyToPass();
    // If the inserted property were not read, the cases would run against a rounding to port and
    // fail without showing why.
    ASSERT_TRUE(first->roundedToStarboard());
    for (float angle : c.angles) {
        m_detector->check(around(first, angle));
    }
    EXPECT_EQ(m_detector->nextBuoyIndex(), c.rounded ? 1 : 0);
    EXPECT_EQ(effectsPlayed(ZAudioManager::SHIP_BELL), c.rounded ? 1u : 0u);
}

// The signs are mirrored: 0.2 enters and −0.54 leaves past the clockwise edge. An entry at exactly
// 0 now counts, being on the counter-clockwise side, and the port sequence leaves the index at 0.
INSTANTIATE_TEST_SUITE_P(Observations, StarboardPassRule,
                         testing::Values(PassCase{"CounterClockwiseInClockwiseOut", {0.2f, -0.54f}, true},
                                         PassCase{"ExactlyOnTheRayThenClockwiseOut", {0.f, -0.6f}, true},
                                         PassCase{"ThePortSense", {-0.2f, 0.54f}, false},
                                         PassCase{"BackOutTheWayItCame", {0.2f, 0.6f}, false},
                                         PassCase{"JumpsAcrossTheWedge", {0.6f, -0.6f}, false}),
                         [](const testing::TestParamInfo<PassCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(PassDetection, ALeftZoneIsForgottenSoAWrongEntryCanBeFollowedByAGoodRound) {
    observe({0.2f, -0.6f});  // wrong sense: flags cleared
    EXPECT_FALSE(m_detector->insideZone());
    // Leaving at −0.6 cleared the entry at 0.2, so −0.2 is judged as a new entry.
    observe({-0.2f, 0.6f});
    EXPECT_EQ(m_detector->nextBuoyIndex(), 1);
}

TEST_F(PassDetection, EveryBuoyOfThePathInTurnThenNothingMore) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_detector->passedAllBuoys());
        EXPECT_TRUE(m_detector->getNextBuoyToPass()->buoyBlinking());
        observe({-0.2f, 0.6f});
        EXPECT_EQ(m_detector->nextBuoyIndex(), i + 1);
    }
    EXPECT_TRUE(m_detector->passedAllBuoys());
    EXPECT_EQ(m_detector->getNextBuoyToPass(), nullptr);
    // After the last buoy a check must do nothing; the bell count of 3 below would show an extra
    // pass.
    m_detector->check(b2Vec2(0.f, 0.f));
    EXPECT_EQ(effectsPlayed(ZAudioManager::SHIP_BELL), 3u);
    for (ZBuoy* buoy : *m_course->buoys()) {
        EXPECT_FALSE(buoy->buoyBlinking());
        EXPECT_EQ(buoy->buoyColor(), (eng::Color4B{157, 237, 95, 255}));
    }
}

TEST_F(CourseLayout, TheDetectorSeesBuoysLaidOutAfterItWasMade) {
    ZBasicCourse course;
    std::unique_ptr<ZBuoyPassDetector> detector(course.createBuoyPassDetector());
    // An empty path also counts as all passed, so true before the layout does not mean a finished
    // race. The detector reads the course's path and not a copy, which is why it can be made
    // first.
    EXPECT_TRUE(detector->passedAllBuoys());
    EXPECT_EQ(detector->getNextBuoyToPass(), nullptr);
    eng::TileMap* map = loadMap("TileMaps/sailingField_basic.tmx");
    ASSERT_NE(map, nullptr);
    course.initializeLayout(m_world.get(), m_layer, map);
    EXPECT_FALSE(detector->passedAllBuoys());
    EXPECT_EQ(detector->getNextBuoyToPass(), (*course.buoys())[0]);
}

TEST_F(CourseLayout, BasicPathNeedsFourRoundsAndTheFirstBuoyBlinksAgainAfterTheSecond) {
    eng::TileMap* map = loadMap("TileMaps/sailingField_basic.tmx");
    ASSERT_NE(map, nullptr);
    auto course = laidOut<ZBasicCourse>(map);
    std::unique_ptr<ZBuoyPassDetector> detector(course->createBuoyPassDetector());
    ZBuoy* b0 = (*course->buoys())[0];
    b0->startNextBuoyAnimation();
    for (int round = 0; round < 4; ++round) {
        ZBuoy* buoy = detector->getNextBuoyToPass();
        ASSERT_NE(buoy, nullptr);
        const float a = buoy->passingAngle();
        const b2Vec2 centre = buoy->body()->GetPosition();
        detector->check(centre + 5.f * b2Vec2(std::cos(a - 0.2f), std::sin(a - 0.2f)));
        detector->check(centre + 5.f * b2Vec2(std::cos(a + 0.6f), std::sin(a + 0.6f)));
        // The path is 0, 1, 0, 1, so passing its second leg makes b0 the next buoy again although
        // it was passed once.
        if (round == 1) {
            EXPECT_TRUE(b0->buoyBlinking());
        }
    }
    EXPECT_TRUE(detector->passedAllBuoys());
}

TEST_F(CourseLayout, TileUnderALocation) {
    // The fixture map spans x −512 … 512 and y 0 … 1024 in the layer, tiles of 64 points.
    EXPECT_EQ(TMXMapExtension::tilePosFromLocation(m_map, eng::Vec2(-513.f, 10.f)), eng::Vec2(-1.f, -1.f));
    EXPECT_EQ(TMXMapExtension::tilePosFromLocation(m_map, eng::Vec2(0.f, -1.f)), eng::Vec2(-1.f, -1.f));
    EXPECT_EQ(TMXMapExtension::tilePosFromLocation(m_map, eng::Vec2(0.f, 1025.f)), eng::Vec2(-1.f, -1.f));
    EXPECT_EQ(TMXMapExtension::tilePosFromLocation(m_map, eng::Vec2(-512.f, 1023.5f)), eng::Vec2(0.f, 0.f));
    // Column: (100 + 512) / 64 = 9.56, so 9. Rows count from the top while the layer's y runs up:
    // (1024 − 70) / 64 = 14.9, so 14. Places beyond an edge give (−1, −1), which a caller must
    // test for before using the result as a tile.
    EXPECT_EQ(TMXMapExtension::tilePosFromLocation(m_map, eng::Vec2(100.f, 70.f)), eng::Vec2(9.f, 14.f));
}

TEST_F(CourseLayout, TouchedTileIsLoggedOnlyWhereATileLies) {
    captureLog();
    TMXMapExtension::logTouchedTile(m_map, eng::Vec2(-500.f, 1000.f), "Sea");  // the empty tile
    // The place falls in column 0, row 0. Without a tile there, not even the touch location is
    // logged.
    EXPECT_TRUE(m_log.empty());
    TMXMapExtension::logTouchedTile(m_map, eng::Vec2(100.f, 70.f), "Sea");
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_EQ(m_log[0], "touch location: x=100.000000 y=70.000000");
    EXPECT_EQ(m_log[1], "tile position: x=9.000000 y=14.000000");
    EXPECT_EQ(m_log[2], "tile GID: 1");
}

TEST_F(CourseLayout, ObjectPropertiesAreLoggedOneLineAKey) {
    captureLog();
    const eng::ValueMap object{{"name", eng::Value("0")}, {"passingSide", eng::Value("top")}};
    TMXMapExtension::logObjectProperties(object);
    EXPECT_EQ(m_log, (std::vector<std::string>{"key: name, value: 0", "key: passingSide, value: top"}));
}

}  // namespace

namespace {

// The boat checks buoy rounding on its own tick, only once the stopwatch runs.
class BoatRounding : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The test keeps no pointer to the course and reaches it through m_race. The buoys are
        // laid out before a tick can ask for them.
        m_race = std::make_unique<ZRaceAgainstTime>(new ZTriangleCourse());
        m_race->course()->initializeLayout(m_world.get(), m_layer, m_map);
        m_race->boat()->initializeLayout(m_layer, m_world.get(), eng::Vec2(0.f, 100.f));
    }
    void TearDown() override {
        m_race.reset();
        FieldTest::TearDown();
    }

    // Puts the hull 5 m from the first buoy at `angle` from its passing direction and runs its tick.
    void tickAt(float angle) {
        ZBuoy* buoy = (*m_race->course()->buoys())[0];
        const float a = buoy->passingAngle() + angle;
        const b2Vec2 at = buoy->body()->GetPosition() + 5.f * b2Vec2(std::cos(a), std::sin(a));
        // The hull is moved by hand and update is called without stepping the world, so neither
        // wind nor speed carries it away from the chosen angle between two ticks.
        m_race->boat()->GetBody()->SetTransform(at, 0.f);
        m_race->boat()->update(0.04f, b2Vec2(0.f, -6.f), m_race->course());
    }

    std::unique_ptr<ZRaceAgainstTime> m_race;
};

TEST_F(BoatRounding, NoBuoyCountsBeforeTheStopwatchStarts) {
    m_race->startRace();
    EXPECT_TRUE((*m_race->course()->buoys())[0]->buoyBlinking());
    tickAt(-0.2f);
    tickAt(0.6f);
    EXPECT_EQ(m_race->boat()->getBuoyPassDetector()->nextBuoyIndex(), 0);

    m_race->startStopWatch();
    // The entry is repeated because the earlier ticks did not count; 0.6 alone would be an exit
    // without an entry.
    tickAt(-0.2f);
    tickAt(0.6f);
    EXPECT_EQ(m_race->boat()->getBuoyPassDetector()->nextBuoyIndex(), 1);
    EXPECT_TRUE((*m_race->course()->buoys())[1]->buoyBlinking());
}

TEST_F(BoatRounding, EndingBeforeEveryBuoyIsRoundedChangesNothing) {
    m_race->startStopWatch();
    runRaceSteps(*m_race, 20.0);
    captureLog();
    // The refusal must leave the clock running: 20 s before it and 1 s after give the 21 s
    // expected below.
    EXPECT_FALSE(m_race->endRace(m_race->boat()));
    EXPECT_FALSE(m_race->raceTerminated());
    EXPECT_EQ(logCount("Race terminated"), 0u);
    runRaceSteps(*m_race, 1.0);
    EXPECT_NEAR(m_race->raceTime().tv_sec + m_race->raceTime().tv_usec / 1e6, 21.0, 1e-6);
}

}  // namespace
