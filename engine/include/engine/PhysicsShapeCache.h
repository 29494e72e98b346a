// Box2D fixtures by body name, read from physics shape files (property lists; the format is in
// docs/content-formats.md). One shared instance; single game thread.
// Shapes are validated when the file is read, so adding them to a body never makes Box2D assert.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Types.h"

class b2Body;

namespace eng {

class PhysicsShapeCache {
public:
    static PhysicsShapeCache& instance();

    // Reads a shape file (resolved through FileUtils). Each body of the file replaces a stored body of
    // the same name; a body with any fault is refused (logged) and an earlier one of its name is kept.
    // False, with a log line, when the file is missing, unreadable or of another format.
    bool addShapesWithFile(const std::string& plist);
    // Creates on `body`, in file order, one fixture per stored definition of `name`. The body belongs to
    // its world as before. False (log line, nothing added) for an unknown name or a null body.
    bool addFixturesToBody(b2Body* body, const std::string& name) const;
    // The body's sprite anchor point (fractions of the sprite size); (0.5, 0.5) and a log line when
    // the name is unknown.
    Vec2 anchorPointForShape(const std::string& name) const;
    bool hasShape(const std::string& name) const;
    // The number a fixture's "id" stands for: the fixture's user data points at the cache's copy of the
    // id text (a const std::string, alive as long as the program). 0 for a fixture without an id.
    int callbackNumber(b2Fixture* fixture) const;
    // Forgets every body (id texts stay alive: fixtures made earlier still point at them).
    void removeAllShapes();

    // One fixture as stored: the shape in metres in the body's frame, and the fixture's properties.
    struct FixtureDefinition {
        bool isCircle = false;
        b2PolygonShape polygon;
        b2CircleShape circle;
        float friction = 0.2f;
        float density = 0.f;
        float restitution = 0.f;
        bool isSensor = false;
        b2Filter filter;
        const std::string* id = nullptr;  // interned in m_ids
    };
    struct BodyDefinition {
        Vec2 anchorPoint{0.5f, 0.5f};
        std::vector<FixtureDefinition> fixtures;
    };

private:
    PhysicsShapeCache();
    ~PhysicsShapeCache();
    PhysicsShapeCache(const PhysicsShapeCache&) = delete;
    PhysicsShapeCache& operator=(const PhysicsShapeCache&) = delete;

    std::map<std::string, BodyDefinition> m_bodies;
    std::set<std::string> m_ids;  // node-based: addresses stay valid as ids are added
};

}  // namespace eng
