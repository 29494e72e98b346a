// Fuzz target: physics shape files. The input is the file. Every body it names is put on a Box2D body
// (the first few on one world), the world is stepped, and its debug view is drawn.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>

#include "engine/PhysicsDebugDraw.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzScreen.h"

namespace {

constexpr int kMaxBodies = 16;  // enough for every seed; keeps one input fast

// Parses the input again only to learn the body names; the shapes themselves come from the cache.
// A name the cache lacks is skipped without using up one of the kMaxBodies places.
void placeOnBodies(const std::string& bytes) {
    const eng::PhysicsShapeCache& cache = eng::PhysicsShapeCache::instance();
    eng::Value file;
    eng::PropertyList::readString(bytes, file, "fuzz");
    b2World world(b2Vec2(0.f, -10.f));
    int placed = 0;
    for (const auto& [name, body] : file["bodies"].asDictionary()) {
        if (placed == kMaxBodies) break;
        if (!cache.hasShape(name)) continue;
        b2BodyDef definition;
        // Bodies 0, 3, 6 and so on are static and the others dynamic, so falling bodies can meet
        // fixed ones. They stand in rows of four, one unit apart: body 5 is dynamic at (1, 1).
        definition.type = placed % 3 == 0 ? b2_staticBody : b2_dynamicBody;
        definition.position.Set(float(placed % 4), float(placed / 4));
        b2Body* b2body = world.CreateBody(&definition);
        fuzz::FuzzLog::require(cache.addFixturesToBody(b2body, name), "a stored shape goes on a body");
        for (b2Fixture* fixture = b2body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            cache.callbackNumber(fixture);
        cache.anchorPointForShape(name);
        ++placed;
    }
    for (int step = 0; step < 10; ++step) world.Step(1 / 60.f, 8, 3);

    eng::PhysicsDebugDraw debugDraw;
    debugDraw.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit | b2Draw::e_aabbBit |
                       b2Draw::e_centerOfMassBit);
    world.SetDebugDraw(&debugDraw);
    eng::Renderer& renderer = fuzz::FuzzScreen::instance().renderer();
    renderer.beginFrame(eng::Color4B{0, 0, 0, 255});
    debugDraw.begin(renderer, eng::AffineTransform::identity(), 16.f);
    world.DebugDraw();
    debugDraw.end();
    renderer.endFrame();
    // debugDraw is declared after the world and so destroyed before it; clearing the pointer keeps
    // the world from holding a dead one.
    world.SetDebugDraw(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::FuzzFolder::instance().write("shapes.plist", bytes);
    eng::PhysicsShapeCache& cache = eng::PhysicsShapeCache::instance();
    // The cache is shared by the whole process, so shapes left by the previous input would
    // otherwise still answer to their names.
    cache.removeAllShapes();

    // Counted just before loading, so that a line logged earlier cannot stand in for the refusal's
    // own.
    const size_t linesBefore = fuzz::FuzzLog::lineCount();
    if (!cache.addShapesWithFile(path)) {
        fuzz::FuzzLog::requireLineSince(linesBefore, "a refused shape file is logged");
        return 0;
    }
    placeOnBodies(bytes);
    return 0;
}
