// The game's own content files go through the same readers the game uses, without a single complaint.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/TileMap.h"
#include "engine/content_support.h"

using content_test::LogCapture;

namespace {

// Joins a path below the asset directory fixed at build time, so these tests read the game's own
// files and not the test data. Each test puts such paths through an engine reader while a
// LogCapture is alive, then checks both the result and the log, so a file that loads with a
// warning still fails.
std::string asset(const std::string& name) {
    return std::string(BRISAVEL_DEFAULT_ASSET_DIR) + "/" + name;
}

TEST(ShippedContent, PhysicsShapesHoldEveryBodyTheGameUses) {
    eng::PhysicsShapeCache& cache = eng::PhysicsShapeCache::instance();
    // The cache is one shared instance. Shapes left in it by an earlier test could hide a name
    // that this file lacks, so it is emptied before the load and again at the end.
    cache.removeAllShapes();
    LogCapture log;
    ASSERT_TRUE(cache.addShapesWithFile(asset("PhysicsBodies.plist")));
    b2World world(b2Vec2(0, 0));
    for (const char* name : {"Boat", "Sail", "Buoy", "floatingObject"}) {
        SCOPED_TRACE(name);
        b2BodyDef definition;
        // b2BodyDef starts out static, and Box2D gives static bodies no mass, so the mass check
        // below needs a dynamic body.
        definition.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&definition);
        ASSERT_TRUE(cache.addFixturesToBody(body, name));
        EXPECT_NE(body->GetFixtureList(), nullptr);
        EXPECT_GT(body->GetMass(), 0.f);
        const eng::Vec2 anchor = cache.anchorPointForShape(name);
        EXPECT_TRUE(anchor.x >= 0 && anchor.x <= 1 && anchor.y >= 0 && anchor.y <= 1);
    }
    // The message is evaluated only when the check fails, so element 0 is read only when there is
    // a line.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    cache.removeAllShapes();
}

TEST(ShippedContent, ParticleDescriptionsRead) {
    for (const char* name : {"particle4waves.plist", "particle4waterTrail.plist"}) {
        SCOPED_TRACE(name);
        // A capture for each file keeps one file's complaints from being counted against the next.
        LogCapture log;
        eng::RefPtr<eng::ParticleSystem> system(eng::ParticleSystem::create(asset(name)));
        ASSERT_TRUE(system);
        EXPECT_GT(system->getTotalParticles(), 0);
        EXPECT_GT(system->getLife(), 0.f);
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
}

// Every map shipped in TileMaps/ (the game's courses name theirs in the course registry).
std::vector<std::string> shippedMaps() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(asset("TileMaps"))) {
        if (entry.path().extension() == ".tmx") names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order; sorting makes each run go through the maps alike.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShippedContent, CourseMapsHaveTheirBuoysAndLines) {
    const std::vector<std::string> maps = shippedMaps();
    // Without this floor an empty folder would pass, since the loop below would have nothing to
    // check.
    EXPECT_GE(maps.size(), 4u);
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        LogCapture log;
        eng::RefPtr<eng::TileMap> map(eng::TileMap::create(asset("TileMaps/" + name)));
        ASSERT_TRUE(map);
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        const eng::TileObjectGroup* buoys = map->objectGroupNamed("Buoy path");
        const eng::TileObjectGroup* lines = map->objectGroupNamed("Lines");
        ASSERT_NE(buoys, nullptr);
        ASSERT_NE(lines, nullptr);
        EXPECT_GE(buoys->getObjects().size(), 2u);
        int starts = 0, arrivals = 0;
        for (const eng::ValueMap& line : lines->getObjects()) {
            const auto value = [&line](const char* key) {
                const auto found = line.find(key);
                // A line without the property counts as 0, so it is neither a start nor an
                // arrival.
                return found == line.end() ? int64_t{0} : found->second.asInteger(0);
            };
            starts += value("startLine") == 1;
            arrivals += value("arrivalLine") == 1;
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(arrivals, 1);
        // Every object lies on the map.
        const eng::Size size = map->getContentSize();
        for (const auto* group : {buoys, lines})
            for (const eng::ValueMap& object : group->getObjects()) {
                const float x = object.at("x").asFloat(-1), y = object.at("y").asFloat(-1);
                // Touching an edge is allowed: on a map 64 wide, an object at x 56 with width 8
                // ends at 64 and passes.
                EXPECT_TRUE(x >= 0 && y >= 0 && x + object.at("width").asFloat() <= size.width &&
                            y + object.at("height").asFloat() <= size.height)
                    << group->getGroupName() << " object " << object.at("name").asString();
            }
    }
}

}  // namespace
