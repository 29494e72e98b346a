#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/PhysicsShapeCache.h"
#include "engine/content_support.h"

using content_test::dataPath;
using content_test::LogCapture;
using eng::PhysicsShapeCache;

namespace {

class PhysicsShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override { cache().removeAllShapes(); }
    void TearDown() override { cache().removeAllShapes(); }

    static PhysicsShapeCache& cache() { return PhysicsShapeCache::instance(); }

    b2Body* newBody() {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        return m_world.CreateBody(&definition);
    }
    static int fixtureCount(b2Body* body) {
        int count = 0;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++count;
        return count;
    }
    // Box2D prepends fixtures: the list runs from the last made to the first.
    static b2Fixture* fixtureAt(b2Body* body, int indexInFileOrder) {
        const int count = fixtureCount(body);
        b2Fixture* f = body->GetFixtureList();
        for (int i = count - 1; i > indexInFileOrder; --i) f = f->GetNext();
        return f;
    }

    b2World m_world{b2Vec2(0, 0)};
};

TEST_F(PhysicsShapeCacheTest, PolygonsBecomeOneFixtureEachInMetres) {
    LogCapture log;
    ASSERT_TRUE(cache().addShapesWithFile(dataPath("shapes/PhysicsBodies.plist")));
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    b2Body* body = newBody();
    ASSERT_TRUE(cache().addFixturesToBody(body, "Hull"));
    ASSERT_EQ(fixtureCount(body), 2);

    b2Fixture* box = fixtureAt(body, 0);
    ASSERT_EQ(box->GetType(), b2Shape::e_polygon);
    const auto* boxShape = static_cast<const b2PolygonShape*>(box->GetShape());
    ASSERT_EQ(boxShape->m_count, 4);
    b2AABB bounds;
    boxShape->ComputeAABB(&bounds, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    // ptm_ratio 32: a 64 x 32 point box is 2 x 1 metres (plus Box2D's skin radius).
    EXPECT_NEAR(bounds.upperBound.x - bounds.lowerBound.x, 2.f + 2 * b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(bounds.upperBound.y - bounds.lowerBound.y, 1.f + 2 * b2_polygonRadius, 1e-5f);
    EXPECT_FLOAT_EQ(box->GetDensity(), 2.f);
    EXPECT_FLOAT_EQ(box->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetRestitution(), 0.1f);
    EXPECT_FALSE(box->IsSensor());
    EXPECT_EQ(box->GetFilterData().categoryBits, 2);
    EXPECT_EQ(box->GetFilterData().maskBits, 65533);
    EXPECT_EQ(box->GetFilterData().groupIndex, -1);

    const auto* bow = static_cast<const b2PolygonShape*>(fixtureAt(body, 1)->GetShape());
    EXPECT_EQ(bow->m_count, 8);
    // Mass: 2 x 1 m box plus the bow, at density 2.
    EXPECT_GT(body->GetMass(), 4.f);
    EXPECT_EQ(cache().anchorPointForShape("Hull"), eng::Vec2(0.5f, 0.25f));
}

TEST_F(PhysicsShapeCacheTest, CirclesAndSensorsAndDefaults) {
    ASSERT_TRUE(cache().addShapesWithFile(dataPath("shapes/PhysicsBodies.plist")));
    b2Body* body = newBody();
    ASSERT_TRUE(cache().addFixturesToBody(body, "Float"));
    ASSERT_EQ(fixtureCount(body), 1);
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 0.25f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -0.125f);
    EXPECT_TRUE(fixture->IsSensor());
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.6f);
    // Filter keys absent: Box2D's defaults.
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetUserData().pointer, 0u);
    EXPECT_EQ(cache().callbackNumber(fixture), 0);
}

TEST_F(PhysicsShapeCacheTest, IdTextBecomesUserDataAndCallbackNumber) {
    ASSERT_TRUE(cache().addShapesWithFile(dataPath("shapes/PhysicsBodies.plist")));
    b2Body* body = newBody();
    ASSERT_TRUE(cache().addFixturesToBody(body, "Hull"));
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const auto* id = reinterpret_cast<const std::string*>(f->GetUserData().pointer);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(*id, "17");
        EXPECT_EQ(cache().callbackNumber(f), 17);
    }
    // The text outlives the body definitions, so fixtures made earlier stay valid.
    cache().removeAllShapes();
    EXPECT_EQ(*reinterpret_cast<const std::string*>(body->GetFixtureList()->GetUserData().pointer), "17");
    // User data that is not one of our id texts is never read as one.
    std::string foreign = "99";
    body->GetFixtureList()->GetUserData().pointer = reinterpret_cast<uintptr_t>(&foreign);
    EXPECT_EQ(cache().callbackNumber(body->GetFixtureList()), 0);
}

TEST_F(PhysicsShapeCacheTest, LaterFileReplacesBodiesOfTheSameName) {
    ASSERT_TRUE(cache().addShapesWithFile(dataPath("shapes/PhysicsBodies.plist")));
    ASSERT_TRUE(cache().addShapesWithFile(dataPath("shapes/Replacement.plist")));
    EXPECT_EQ(cache().anchorPointForShape("Float"), eng::Vec2(0.f, 1.f));
    b2Body* body = newBody();
    ASSERT_TRUE(cache().addFixturesToBody(body, "Float"));
    ASSERT_EQ(fixtureCount(body), 1);
    EXPECT_EQ(body->GetFixtureList()->GetType(), b2Shape::e_polygon);
    EXPECT_TRUE(cache().hasShape("Hull"));
}

TEST_F(PhysicsShapeCacheTest, UnknownNameAddsNothing) {
    LogCapture log;
    b2Body* body = newBody();
    EXPECT_FALSE(cache().addFixturesToBody(body, "Boat"));
    EXPECT_EQ(fixtureCount(body), 0);
    EXPECT_EQ(cache().anchorPointForShape("Boat"), eng::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(cache().addFixturesToBody(nullptr, "Boat"));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("\"Boat\""));
}

// Each broken file: the line it must log, and whether the file as a whole is refused. Files that are
// read keep their good body "Good" and lose only the faulty body "Broken".
TEST_F(PhysicsShapeCacheTest, BrokenFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        const char* logged;
        bool fileRefused;
    };
    const Case cases[] = {
        {"missing.plist", "Shape-file not found", true},
        {"empty.plist", "plist file empty or not existing", true},
        {"empty-root.plist", "plist file empty or not existing", true},
        {"root-array.plist", "plist file empty or not existing", true},
        {"format-2.plist", "Format not supported", true},
        {"zero-ptm.plist", "ptm_ratio", true},
        {"bodies-not-dict.plist", "no bodies", true},
        {"unknown-type.plist", "Unknown fixtureType", false},
        {"nine-vertices.plist", "9 vertices", false},
        {"two-vertices.plist", "2 vertices", false},
        {"concave.plist", "concave", false},
        {"collinear.plist", "collinear", false},
        {"coincident.plist", "coincident", false},
        {"self-intersecting.plist", "self-intersecting", false},
        {"huge-vertex.plist", "kilometre", false},
        {"bad-vertex.plist", "no point", false},
        {"filter-out-of-range.plist", "filter", false},
        {"negative-density.plist", "density", false},
        {"zero-radius.plist", "radius", false},
        {"bad-anchor.plist", "anchorpoint", false},
        {"fixtures-not-array.plist", "fixtures", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cache().removeAllShapes();
        LogCapture log;
        EXPECT_EQ(cache().addShapesWithFile(dataPath(std::string("broken/shapes/") + c.file)),
                  !c.fileRefused);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "no log line" : log.lines().back());
        EXPECT_TRUE(log.contains(c.file));
        EXPECT_FALSE(cache().hasShape("Broken"));
        EXPECT_EQ(cache().hasShape("Good"), !c.fileRefused);
    }
}

TEST_F(PhysicsShapeCacheTest, RefusedBodyKeepsTheEarlierOneOfItsName) {
    LogCapture log;
    ASSERT_TRUE(cache().addShapesWithFile(dataPath("shapes/Replacement.plist")));
    ASSERT_TRUE(cache().addShapesWithFile(dataPath("broken/shapes/nine-vertices.plist")));
    EXPECT_TRUE(cache().hasShape("Float"));
    EXPECT_FALSE(cache().hasShape("Broken"));
}

}  // namespace
