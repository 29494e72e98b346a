// Whole races sailed by the autopilot in the headless runner, on the shipped courses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "common/RaceFixture.h"
#include "common/TemporaryFolder.h"
#include "race/ZCourseRegistry.h"
#include "race/ZLines.h"
#include "race/ZRace.h"
#include "race/ZScubaDiver.h"
#include "racerunner/Autopilot.h"
#include "racerunner/RaceRunner.h"
#include "racerunner/SailingLog.h"

namespace {

TEST(AutopilotRace, BasicLevelZeroSeedSevenFinishesWithinTheLimit) {
    RaceRunOptions options;
    options.course = "Basic";
    options.level = 0;
    options.seed = 7;
    const RaceRunResult result = RaceRunner::run(options);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(result.statusText, "terminated with success");
    EXPECT_EQ(result.buoysRounded, 4);
    EXPECT_EQ(result.buoysInPath, 4);
    EXPECT_LE(result.raceSeconds, 160.0);
    EXPECT_GT(result.ticks, 0);
    // One position per frame in which the race stepped: every step but the few that share a frame.
    EXPECT_LE(result.track.size(), static_cast<size_t>(result.ticks));
    EXPECT_GE(result.track.size(), static_cast<size_t>(result.ticks) * 3 / 4);
    // The line names what happened.
    const std::string line = RaceRunner::summaryLine(result);
    EXPECT_EQ(line.rfind("terminated with success " + result.raceTimeText + " buoys 4/4 ticks ", 0), 0u)
        << line;
}

// Triangle's map as a player's course: its first level has Triangle's events, so the same race is sailed,
// under the course's own name and on its own route.
TEST(AutopilotRace, AMapFileIsRacedAsAPlayersCourse) {
    const TemporaryFolder folder;
    const std::filesystem::path assets = BRISAVEL_DEFAULT_ASSET_DIR;
    std::filesystem::copy_file(assets / "TileMaps/sea_tiles.png", folder.path() + "/sea_tiles.png");
    std::ifstream in(assets / "TileMaps/sailingField_triangle.tmx");
    std::string map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    map.insert(map.find(" <tileset"),
               R"( <properties><property name="name" value="Back and forth"/></properties>
)");
    const std::string path = folder.path() + "/my-course.tmx";
    std::ofstream(path) << map;

    RaceRunOptions options;
    options.seed = 3;
    options.course = "Triangle";
    const RaceRunResult shipped = RaceRunner::run(options);
    options.course = path;
    const RaceRunResult player = RaceRunner::run(options);
    ASSERT_TRUE(player.ran);
    EXPECT_EQ(player.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(player.buoysRounded, 3);
    EXPECT_EQ(player.raceTimeText, shipped.raceTimeText);
    EXPECT_EQ(player.ticks, shipped.ticks);
}

TEST(AutopilotRace, SameSeedSameRace) {
    RaceRunOptions options;
    options.course = "Triangle";
    options.seed = 3;
    const RaceRunResult first = RaceRunner::run(options);
    const RaceRunResult second = RaceRunner::run(options);
    ASSERT_TRUE(first.ran);
    EXPECT_EQ(first.raceTimeText, second.raceTimeText);
    EXPECT_EQ(first.ticks, second.ticks);
    EXPECT_EQ(first.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(first.buoysRounded, 3);
}

TEST(AutopilotRace, TimeCapStopsAnUnsteeredRace) {
    RaceRunOptions options;
    options.autopilot = false;
    options.timeCapSeconds = 20.;
    const RaceRunResult result = RaceRunner::run(options);
    ASSERT_TRUE(result.ran);
    EXPECT_TRUE(result.status == RACE_NOT_YET_STARTED || result.status == RACE_IN_EXECUTION)
        << result.statusText;
    EXPECT_EQ(result.buoysRounded, 0);
    // 20 s of frames give 20 s of fixed 0.04 s race steps, whatever the frame rate.
    EXPECT_LE(result.ticks, 501);
    EXPECT_GE(result.ticks, 499);
    EXPECT_EQ(runHeadlessRace(options), 1);
}

class FrameCappedRace : public testing::TestWithParam<int> {};

TEST_P(FrameCappedRace, RunsExactlyTheFramesAsked) {
    RaceRunOptions options;
    options.autopilot = false;
    // Seconds at 60 frames per second, as a caller counts them: within rounding of the engine's interval.
    options.timeCapSeconds = GetParam() / 60.0;
    const RaceRunResult result = RaceRunner::run(options);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.frames, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Counts, FrameCappedRace, testing::Values(1, 3, 100, 250));

struct Refused {
    const char* course;
    int level;
};

class RefusedRace : public testing::TestWithParam<Refused> {};

TEST_P(RefusedRace, IsNotSetUp) {
    RaceRunOptions options;
    options.course = GetParam().course;
    options.level = GetParam().level;
    const RaceRunResult result = RaceRunner::run(options);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(RaceRunner::summaryLine(result), "race could not be set up");
    EXPECT_EQ(runHeadlessRace(options), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRace,
                         testing::Values(Refused{"Atlantic", 0}, Refused{"basic", 0}, Refused{"Basic", 3},
                                         Refused{"Triangle", -1}, Refused{"Quad", 2}));

TEST(AutopilotRace, TrackPictureIsWritten) {
    const TemporaryFolder folder;
    const std::filesystem::path picture = std::filesystem::path(folder.path()) / "track.png";
    RaceRunOptions options;
    options.trackPath = picture.string();
    const RaceRunResult result = RaceRunner::run(options);
    EXPECT_TRUE(result.trackWritten);
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    std::filesystem::remove(picture);
}

// The autopilot over a few seeds of the hardest level of each course: every race finished, never below
// 0.6 m/s for more than 1.5 s after the start, never more than 300° one way. bench_autopilot_calibration
// sails every level over twenty seeds.
struct HardestLevel {
    const char* course;
    int level;
};

void PrintTo(const HardestLevel& c, std::ostream* os) {
    *os << c.course << " level " << c.level;
}

// The last level of every course of the registry.
std::vector<HardestLevel> hardestLevels() {
    std::vector<HardestLevel> levels;
    for (const ZCourseRecord& course : ZCourseRegistry::records()) {
        levels.push_back({course.name.c_str(), int(course.levels.size()) - 1});
    }
    return levels;
}

class AutopilotInvariants : public testing::TestWithParam<HardestLevel> {};

TEST_P(AutopilotInvariants, FinishesWithoutParkingOrCircling) {
    for (long seed = 1; seed <= 5; ++seed) {
        RaceRunOptions options;
        options.course = GetParam().course;
        options.level = GetParam().level;
        options.seed = seed;
        const RaceRunResult result = RaceRunner::run(options);
        ASSERT_TRUE(result.ran);
        EXPECT_EQ(result.status, RACE_TERMINATED_WITH_SUCCESS)
            << "seed " << seed << ": " << result.statusText;
        EXPECT_LE(result.sailing.longestSpellBelow(0.6f, ZConfig::updateFrequency()), 1.5) << "seed " << seed;
        EXPECT_LE(result.sailing.largestOneWayTurnDegrees(), 300.) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, AutopilotInvariants, testing::ValuesIn(hardestLevels()),
                         [](const testing::TestParamInfo<HardestLevel>& param) {
                             return std::string(param.param.course);
                         });

TEST(AutopilotRace, ByTouchOrByTheDirectCommandTheTimesAgree) {
    RaceRunOptions options;
    options.course = "Quad";
    options.level = 1;
    options.seed = 2;
    const RaceRunResult touch = RaceRunner::run(options);
    options.autopilotByTouch = false;
    const RaceRunResult direct = RaceRunner::run(options);
    ASSERT_EQ(touch.status, RACE_TERMINATED_WITH_SUCCESS);
    ASSERT_EQ(direct.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_NEAR(direct.raceSeconds, touch.raceSeconds, 0.03 * touch.raceSeconds);
}

// A boat at rest head to wind, divers on both close-hauled courses and wider, the water clear only in
// the wind's eye: heading there must not look better than hitting a diver, or the boat parks.
class StoppedAmongDivers : public RaceTest {
protected:
    // Across the start line, then ticks until `count` divers are in the water; false if they never come.
    bool raceWithDivers(size_t count) {
        race()->startRace();
        // Carried up through the band a step a tick, as the line is crossed by its edges' contacts.
        const eng::Rect start = race()->raceLines()->startLine();
        const b2Vec2 above = ZConfig::toMetres(eng::Vec2(start.midX(), start.maxY() + 100.f));
        for (b2Vec2 at = hull()->GetPosition(); at.y < above.y; at.y += 0.2f) {
            hull()->SetTransform(at, ZAngles::kHalfPi);
            hull()->SetLinearVelocity(b2Vec2(0.f, 0.f));
            tick();
        }
        for (int i = 0; i < 40 * 25 && divers().size() < count; ++i) {
            tick();
        }
        return divers().size() >= count;
    }

    std::vector<ZScubaDiver*> divers() const {
        std::vector<ZScubaDiver*> found;
        for (ZFloatingObject* object : field()->floatingObjects()) {
            ZScubaDiver* diver = dynamic_cast<ZScubaDiver*>(object);
            if (diver && diver->body() && !diver->collided()) found.push_back(diver);
        }
        return found;
    }

    static b2Vec2 along(float angle, float distance) {
        return distance * b2Vec2(std::cos(angle), std::sin(angle));
    }
};

TEST_F(StoppedAmongDivers, BearsAwayAndGetsUnderWay) {
    open("Basic");
    ASSERT_TRUE(raceWithDivers(4));
    const eng::Vec2 wind = race()->wind();
    const float windFrom = std::atan2(-wind.y, -wind.x);
    const b2Vec2 at(0.f, 32.f);
    hull()->SetTransform(at, windFrom);
    hull()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    hull()->SetAngularVelocity(0.f);
    const std::vector<ZScubaDiver*> placed = divers();
    const float bearings[4] = {0.76f, -0.76f, 1.25f, -1.25f};
    for (size_t i = 0; i < 4; ++i) {
        placed[i]->body()->SetTransform(at + along(windFrom + bearings[i], 2.5f), 0.f);
        placed[i]->body()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    }
    Autopilot autopilot(race(), field());
    SailingLog log;
    for (int i = 0; i < 5 * 25; ++i) {
        field()->setBoatRotation(autopilot.steer());
        tick();
        log.record(true, hull()->GetLinearVelocity().Length(), hull()->GetAngle());
    }
    EXPECT_LE(log.longestSpellBelow(0.6f, ZConfig::updateFrequency()), 1.5);
    EXPECT_GT((hull()->GetPosition() - at).Length(), 5.f);
}

}  // namespace
