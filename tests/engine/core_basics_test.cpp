// Value types, reference counting and the release pool, the clock, and file locations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/Types.h"
#include "engine/core_fixture.h"

namespace eng::coretest {
namespace {

// Pins the value types, reference counting with its release pool, the clock and file lookup by
// exact results on small inputs. The pool, the clock and the asset folder are shared by the whole
// process, so the pool tests begin by draining it, and the clock and file fixtures put the
// previous state back on teardown. Objects under reference counting report their destruction
// through an int on the test's stack, which has to outlive them.
TEST(CoreTypes, TransformCompositionAppliesTheRightOperandFirst) {
    const AffineTransform move = AffineTransform::translation(10, 0);
    const AffineTransform turn{0, -1, 1, 0, 0, 0};  // 90 degrees clockwise: (x, y) -> (y, -x)
    // Turning first takes (1, 2) to (2, -1), and the move then gives (12, -1). In the swapped
    // product the move gives (11, 2) first, which turns into (2, -11).
    EXPECT_EQ((move * turn).apply(Vec2(1, 2)), Vec2(12, -1));
    EXPECT_EQ((turn * move).apply(Vec2(1, 2)), Vec2(2, -11));
}

TEST(CoreTypes, InverseUndoesTheTransformAndDegenerateOnesFallBackToIdentity) {
    const AffineTransform t{1.5f, 0.5f, -2.f, 0.25f, 30.f, -7.f};
    for (Vec2 p : {Vec2(0, 0), Vec2(3, -4), Vec2(-100, 250)}) {
        const Vec2 back = t.inverted().apply(t.apply(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // The determinant is 0, so there is no inverse. The fallback is the plain identity: the
    // translation of (5, 5) is not undone either.
    const AffineTransform flat{0, 0, 0, 1, 5, 5};  // x scale 0
    EXPECT_EQ(flat.inverted().apply(Vec2(3, 4)), Vec2(3, 4));
}

TEST(CoreTypes, TransformedRectIsTheBoxAroundItsCorners) {
    // The corners (10, 0), (0, 10) and (10, 10) land near (7.07, -7.07), (7.07, 7.07) and (14.14,
    // 0), so the box starts below the origin and is 14.14 on each side.
    const AffineTransform turn45{0.70710678f, -0.70710678f, 0.70710678f, 0.70710678f, 0, 0};
    const Rect box = applyTransform(Rect(0, 0, 10, 10), turn45);
    EXPECT_NEAR(box.minX(), 0, 1e-4);
    EXPECT_NEAR(box.minY(), -7.0710678, 1e-4);
    EXPECT_NEAR(box.size.width, 14.142136, 1e-4);
    EXPECT_NEAR(box.size.height, 14.142136, 1e-4);
}

TEST(CoreTypes, FloatColoursRoundAndClampToBytes) {
    // Channels are scaled by 255 and rounded to nearest: 0.5 gives 127.5 and becomes 128, 0.25
    // gives 63.75 and becomes 64. Truncation would fail here, and again below where 0.002 gives
    // 0.51 and becomes 1.
    EXPECT_EQ((Color4F{0.f, 0.5f, 1.f, 0.25f}.toBytes()), (Color4B{0, 128, 255, 64}));
    EXPECT_EQ((Color4F{-1.f, 2.f, 0.998f, 0.002f}.toBytes()), (Color4B{0, 255, 254, 1}));
}

// Adds one to the caller's int on destruction, so a test can see that an object died without
// touching freed memory.
class Counted : public Ref {
public:
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }

private:
    int* m_deaths;
};

// Autoreleases another object while being destroyed by a drain.
class Chained : public Ref {
public:
    // The next object is not retained. The reference its creator still holds is the one the
    // destructor hands to the pool.
    Chained(int* deaths, Ref* next) : m_deaths(deaths), m_next(next) {}
    ~Chained() override {
        ++*m_deaths;
        m_next->autorelease();
    }

private:
    int* m_deaths;
    Ref* m_next;
};

TEST(CoreRef, DrainReleasesEachPendingReferenceOnce) {
    // Clears whatever earlier tests left pending, since the exact count checked below covers the
    // whole pool.
    ReleasePool::drain();
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // Now there are two references, one of them owed to the pool. The drain takes that one and
    // leaves 1, while the object below has no other owner and dies.
    kept->retain();
    (new Counted(&deaths))->autorelease();
    EXPECT_EQ(ReleasePool::pendingCount(), 2u);
    ReleasePool::drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    // The pool must forget what it has released: releasing the kept object a second time would
    // destroy it here.
    ReleasePool::drain();
    EXPECT_EQ(deaths, 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(CoreRef, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    ReleasePool::drain();
    int deaths = 0;
    auto* last = new Counted(&deaths);
    (new Chained(&deaths, last))->autorelease();
    ReleasePool::drain();
    EXPECT_EQ(deaths, 1);
    // The object handed over by the dying one is queued, not released in the same pass, so only
    // one death has been counted so far.
    EXPECT_EQ(ReleasePool::pendingCount(), 1u);
    ReleasePool::drain();
    EXPECT_EQ(deaths, 2);
}

TEST(CoreRef, RefPtrHoldsOneReferencePerOwner) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    {
        RefPtr<Counted> a(object);
        object->release();  // the creator's reference
        RefPtr<Counted> b = a;
        // The copy added a reference and the move passes it on without changing the count, so the
        // two owners left are a and c.
        RefPtr<Counted> c = std::move(b);
        EXPECT_EQ(object->referenceCount(), 2u);
        EXPECT_FALSE(b);
        a = RefPtr<Counted>();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

class VirtualClock : public ::testing::Test {
protected:
    void TearDown() override { Clock::useReal(); }
};

TEST_F(VirtualClock, MovesOnlyWhenAdvancedWithMicrosecondsAndNeverBack) {
    Clock::useVirtual(1000.25);
    timeval tv{};
    Clock::timeOfDay(&tv);
    EXPECT_EQ(tv.tv_sec, 1000);
    EXPECT_EQ(tv.tv_usec, 250000);
    // The sixty steps add up to one second only within rounding, hence the tolerance of one
    // microsecond below. The negative step must be ignored, or the seconds would read 996.
    for (int i = 0; i < 60; ++i) Clock::advance(1.0 / 60.0);
    Clock::advance(-5);
    Clock::timeOfDay(&tv);
    EXPECT_EQ(Clock::seconds(), 1001);
    EXPECT_EQ(tv.tv_sec, 1001);
    EXPECT_NEAR(double(tv.tv_usec), 250000.0, 1.0);
    EXPECT_TRUE(Clock::isVirtual());
}

TEST_F(VirtualClock, LongVirtualRunsKeepMicrosecondPrecision) {
    Clock::useVirtual();
    // Near 1.7e9 a double moves in steps of about 2.4e-7, so adding 216000 frames straight to such
    // a value could drift by up to 0.026 s. The elapsed time has to be summed more precisely than
    // that.
    for (int i = 0; i < 60 * 3600; ++i) Clock::advance(1.0 / 60.0);  // an hour of frames
    timeval tv{};
    Clock::timeOfDay(&tv);
    EXPECT_EQ(tv.tv_sec, 1'700'003'600);
    EXPECT_TRUE(tv.tv_usec < 2 || tv.tv_usec > 999'998) << tv.tv_usec;
}

TEST_F(VirtualClock, RealClockFollowsTheSystem) {
    Clock::useVirtual(5);
    Clock::useReal();
    const time_t before = time(nullptr);
    EXPECT_GE(Clock::seconds(), before);
    // Advancing must not touch the real clock: a jump of 1e6 seconds would break the bound of 1000
    // below.
    Clock::advance(1e6);
    EXPECT_LT(Clock::seconds(), before + 1000);
}

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = FileUtils::assetDirectory();
        m_dir = std::filesystem::temp_directory_path() /
                ("core_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run may have left under the same name, so the test starts
        // from a folder with known contents.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "TileMaps");
        // The explicit length keeps the zero byte and what follows it; built from the literal
        // alone, the string would end after "a". Reading it back shows that files are handled as
        // bytes, not as C strings.
        std::ofstream(m_dir / "TileMaps" / "map.tmx", std::ios::binary) << std::string("a\0b", 3);
    }
    void TearDown() override {
        FileUtils::setAssetDirectory(m_previous);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
    std::string m_previous;
};

TEST_F(Files, ContentNamesResolveUnderTheAssetFolderAndAbsolutePathsStay) {
    FileUtils::setAssetDirectory(m_dir.string());
    EXPECT_EQ(FileUtils::fullPath("TileMaps/map.tmx"), m_dir.string() + "/TileMaps/map.tmx");
    EXPECT_EQ(FileUtils::fullPath("/etc/hosts"), "/etc/hosts");
    EXPECT_TRUE(FileUtils::exists("TileMaps/map.tmx"));
    // A folder does not count as an existing file, even though the path is there.
    EXPECT_FALSE(FileUtils::exists("TileMaps"));
    const auto bytes = FileUtils::readFile("TileMaps/map.tmx");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, std::string("a\0b", 3));
}

TEST_F(Files, ARelativeAssetFolderResolvesEachNameOnceAndForAll) {
    // Readers resolve a name and hand the result on to readers that resolve it again (a sheet's
    // texture, a property list's existence check); that must land on the same file.
    FileUtils::setAssetDirectory(std::filesystem::relative(m_dir).string());
    const std::string full = FileUtils::fullPath("TileMaps/map.tmx");
    ASSERT_FALSE(full.empty());
    // The result has to be absolute: a relative one would get the asset folder put in front again
    // when it is resolved a second time.
    EXPECT_EQ(full.front(), '/');
    EXPECT_EQ(FileUtils::fullPath(full), full);
    EXPECT_TRUE(FileUtils::exists(full));
    EXPECT_TRUE(FileUtils::readFile(full).has_value());
}

TEST_F(Files, MissingFileIsALoggedNullopt) {
    FileUtils::setAssetDirectory(m_dir.string() + "/");
    LogLines log;
    EXPECT_FALSE(FileUtils::readFile("nothing.plist").has_value());
    // Stops the test when nothing was logged, before the first line is read from an empty vector.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nothing.plist"), std::string::npos);
}

TEST_F(Files, DirectoryOfKeepsTheTrailingSlash) {
    EXPECT_EQ(FileUtils::directoryOf("/a/b/c.plist"), "/a/b/");
    EXPECT_EQ(FileUtils::directoryOf("TileMaps/x.tmx"), "TileMaps/");
    // With no slash in the name the result is empty, so directory plus file name still gives back
    // the original path.
    EXPECT_EQ(FileUtils::directoryOf("x.tmx"), "");
}

TEST_F(Files, UserDataFolderIsCreatedOnDemand) {
    // Neither of the two levels exists yet, so the missing parent has to be created as well.
    const std::string data = (m_dir / "user" / "data").string();
    FileUtils::setUserDataDirectory(data);
    EXPECT_EQ(FileUtils::userDataDirectory(), data + "/");
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

}  // namespace
}  // namespace eng::coretest
