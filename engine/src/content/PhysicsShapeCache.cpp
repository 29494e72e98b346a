// Physics shape files: bodies of polygon and circle fixtures in the file's points, stored in metres.
// Everything Box2D would assert on (vertex counts, welded or collinear vertices, concave or twisted
// outlines, empty areas, bad radii) is refused here with a log line naming the body.
#include "engine/PhysicsShapeCache.h"

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"

namespace eng {
namespace {

// Box2D merges vertices closer than this (it would then see fewer vertices than we validated).
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Sine of the smallest turn accepted at a vertex: flatter corners count as collinear.
constexpr float kMinimumTurnSine = 1e-4f;
// Box2D is tuned for bodies of centimetres to tens of metres; kilometres mean a damaged file and
// squares of such numbers overflow its single-precision mass computation.
constexpr float kMaxCoordinate = 1000.f;

bool isFinite(float v) {
    return std::isfinite(v);
}

// "{x,y}" with optional blanks; nullopt when the text is anything else.
std::optional<Vec2> parsePoint(const std::string& text) {
    // The lambdas share this cursor by reference, and each moves it forward past what it accepted.
    // The text must stay alive and unchanged while they run.
    const char* cursor = text.c_str();
    auto skipBlanks = [&cursor] {
        while (*cursor == ' ' || *cursor == '\t') ++cursor;
    };
    auto expect = [&cursor, &skipBlanks](char c) {
        skipBlanks();
        if (*cursor != c) return false;
        ++cursor;
        return true;
    };
    // strtof leaves end at cursor when it finds no number. The finite test also refuses "inf",
    // "nan" and values too large for a float, such as 1e99.
    auto number = [&cursor, &skipBlanks](float& out) {
        skipBlanks();
        char* end = nullptr;
        out = std::strtof(cursor, &end);
        if (end == cursor || !std::isfinite(out)) return false;
        cursor = end;
        return true;
    };
    Vec2 point;
    // placeholder
    if (!expect('{') || !number(point.x) || !expect(',') || !number(point.y) || !expect('}'))
        return std::nullopt;
    skipBlanks();
    // Text after the closing brace is an error, so "{1,2}x" is refused while "{ 1, 2 } " gives
    // (1,2).
    if (*cursor != '\0') return std::nullopt;
    return point;
}

// Positive when b points to the left of a, negative when to the right: (1,0) with (0,1) gives 1.
// Its size is the product of both lengths and the sine of the angle between them.
float cross(b2Vec2 a, b2Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Why Box2D could not take these vertices as one convex polygon, or empty when it can.
std::string polygonFault(const std::vector<b2Vec2>& vertices) {
    // The order of the tests matters: the count bounds the pairwise loop, and ruling out
    // coincident points guarantees edges of non-zero length for the corner tests. Both clockwise
    // and counter-clockwise outlines are accepted.
    const size_t count = vertices.size();
    if (count < 3) return "a polygon of " + std::to_string(count) + " vertices (at least 3 needed)";
    if (count > size_t(b2_maxPolygonVertices))
        return "a polygon of " + std::to_string(count) + " vertices (at most " +
               std::to_string(b2_maxPolygonVertices) + ")";
    // All pairs are compared, not just neighbours, because an outline may come back to an earlier
    // vertex later on.
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (b2Distance(vertices[i], vertices[j]) < kWeldDistance)
                return "a polygon with coincident vertices";
    float turning = 0.f;
    int sign = 0;
    double twiceArea = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2 a = vertices[i];
        const b2Vec2 b = vertices[(i + 1) % count];
        const b2Vec2 c = vertices[(i + 2) % count];
        const b2Vec2 e1 = b - a;
        const b2Vec2 e2 = c - b;
        // Comparing the cross product with the product of both edge lengths tests the sine of the
        // corner alone, so the limit means the same for tiny and for large polygons.
        const float turn = cross(e1, e2);
        if (std::fabs(turn) <= kMinimumTurnSine * e1.Length() * e2.Length())
            return "a polygon with collinear vertices";
        // Zero cannot arrive here, since the collinear test above uses <= and has already
        // returned. The sign of the first corner sets the direction that the others must share.
        const int turnSign = turn > 0 ? 1 : -1;
        if (sign != 0 && turnSign != sign) return "a concave polygon";
        sign = turnSign;
        // atan2 gives the signed angle by which the outline turns at b. A square adds up four
        // quarter turns to 2 pi; a five-pointed star turns 144 degrees five times, reaches 4 pi
        // and is refused below.
        turning += std::atan2(turn, b2Dot(e1, e2));
        // The shoelace sum, kept in double so that large coordinates do not swallow a small area.
        // The unit square sums to 2 and is halved to 1 below; a clockwise outline gives a negative
        // sum, hence the fabs.
        twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    // Turning the same way at every corner still allows a star that winds round twice.
    if (std::fabs(std::fabs(turning) - 2.f * std::numbers::pi_v<float>) > 0.01f)
        return "a self-intersecting polygon";
    if (std::fabs(twiceArea) * 0.5 <= 10.0 * b2_epsilon) return "a polygon without area";
    return {};
}

// Carried through all the read functions so that a log line can name file and body. The loop in
// addShapesWithFile sets body anew for each entry, and ptmRatio has been checked as positive and
// finite before any reader divides by it.
struct FileContext {
    std::string file;
    std::string body;
    float ptmRatio = 1.f;
    void fault(const std::string& what) const {
        logError(LogCategory::Content, "Shape-file %s: body \"%s\" refused: %s", file.c_str(), body.c_str(),
                 what.c_str());
    }
};

// Filter fields must fit Box2D's 16-bit fields; anything else is a damaged file, not a value to wrap.
bool readFilter(const Value& fixture, b2Filter& filter, const FileContext& context) {
    // The values are read as 64-bit integers so that the range test sees them before narrowing:
    // 65536 would otherwise turn into a category of 0. The filter's current values serve as
    // fallbacks, and it is changed only after all three fields have passed.
    const int64_t category = fixture["filter_categoryBits"].asInteger(filter.categoryBits);
    const int64_t mask = fixture["filter_maskBits"].asInteger(filter.maskBits);
    const int64_t group = fixture["filter_groupIndex"].asInteger(filter.groupIndex);
    if (category < 0 || category > 0xFFFF || mask < 0 || mask > 0xFFFF || group < -32768 || group > 32767) {
        context.fault("collision filter out of range");
        return false;
    }
    filter.categoryBits = uint16_t(category);
    filter.maskBits = uint16_t(mask);
    filter.groupIndex = int16_t(group);
    return true;
}

bool readProperties(const Value& fixture, PhysicsShapeCache::FixtureDefinition& definition,
                    const FileContext& context) {
    definition.friction = fixture["friction"].asFloat(definition.friction);
    definition.density = fixture["density"].asFloat(definition.density);
    definition.restitution = fixture["restitution"].asFloat(definition.restitution);
    definition.isSensor = fixture["isSensor"].asInteger(0) != 0;
    // The finite tests are needed beside the sign tests, because NaN < 0 is false and would slip
    // through.
    if (!isFinite(definition.friction) || !isFinite(definition.density) ||
        !isFinite(definition.restitution) || definition.density < 0.f || definition.friction < 0.f) {
        context.fault("friction, density or restitution out of range");
        return false;
    }
    return readFilter(fixture, definition.filter, context);
}

// A single bad vertex refuses the polygon, and through the callers the whole body. An empty list
// passes the loop and is then refused by polygonFault for its count of 0.
std::optional<std::vector<b2Vec2>> readPolygon(const Value& polygon, const FileContext& context) {
    std::vector<b2Vec2> vertices;
    for (const Value& vertex : polygon.asArray()) {
        const std::optional<Vec2> point = parsePoint(vertex.asString());
        if (!point) {
            context.fault("vertex \"" + vertex.asString() + "\" is no point {x,y}");
            return std::nullopt;
        }
        // With a ratio of 32 the text "{64,32}" becomes (2,1) metres. The distance limit below and
        // the weld distance in polygonFault are in metres too, so the division has to come first.
        const b2Vec2 metres(point->x / context.ptmRatio, point->y / context.ptmRatio);
        if (std::fabs(metres.x) > kMaxCoordinate || std::fabs(metres.y) > kMaxCoordinate) {
            context.fault("vertex \"" + vertex.asString() + "\" lies more than a kilometre away");
            return std::nullopt;
        }
        vertices.push_back(metres);
    }
    const std::string fault = polygonFault(vertices);
    if (!fault.empty()) {
        context.fault(fault);
        return std::nullopt;
    }
    return vertices;
}

// Each polygon becomes a fixture definition of its own with a copy of the same properties and id.
// After a failure, out may already hold earlier polygons; addShapesWithFile then drops the entire
// body definition.
bool readPolygons(const Value& fixture, const PhysicsShapeCache::FixtureDefinition& properties,
                  std::vector<PhysicsShapeCache::FixtureDefinition>& out, const FileContext& context) {
    const ValueArray& polygons = fixture["polygons"].asArray();
    if (polygons.empty()) {
        context.fault("a POLYGON fixture without polygons");
        return false;
    }
    for (const Value& polygon : polygons) {
        const std::optional<std::vector<b2Vec2>> vertices = readPolygon(polygon, context);
        if (!vertices) return false;
        PhysicsShapeCache::FixtureDefinition definition = properties;
        // Set copies the points and works out the hull, normals and centroid, so the vector may go
        // away afterwards. It must only see vertices that polygonFault has passed.
        definition.polygon.Set(vertices->data(), int32(vertices->size()));
        out.push_back(definition);
    }
    return true;
}

bool readCircle(const Value& fixture, const PhysicsShapeCache::FixtureDefinition& properties,
                std::vector<PhysicsShapeCache::FixtureDefinition>& out, const FileContext& context) {
    const Value& circle = fixture["circle"];
    // The fallback of -1 makes a missing radius fail the test below, whereas a missing position
    // falls back to the body's origin.
    const float radius = circle["radius"].asFloat(-1.f);
    const std::optional<Vec2> centre = parsePoint(circle["position"].asString("{0,0}"));
    // The negated comparison also catches a NaN radius. The test for centre has to stand before
    // the two lines that dereference it.
    if (!(radius > 0.f) || radius / context.ptmRatio > kMaxCoordinate || !centre ||
        std::fabs(centre->x / context.ptmRatio) > kMaxCoordinate ||
        std::fabs(centre->y / context.ptmRatio) > kMaxCoordinate) {
        context.fault(
            "a CIRCLE fixture needs a radius above 0 and a position {x,y}, both within a kilometre");
        return false;
    }
    PhysicsShapeCache::FixtureDefinition definition = properties;
    definition.isCircle = true;
    definition.circle.m_radius = radius / context.ptmRatio;
    definition.circle.m_p.Set(centre->x / context.ptmRatio, centre->y / context.ptmRatio);
    out.push_back(definition);
    return true;
}

bool readFixture(const Value& fixture, std::vector<PhysicsShapeCache::FixtureDefinition>& out,
                 const FileContext& context, std::set<std::string>& ids) {
    if (!fixture.isDictionary()) {
        context.fault("a fixture that is no dictionary");
        return false;
    }
    PhysicsShapeCache::FixtureDefinition properties;
    if (!readProperties(fixture, properties, context)) return false;
    // The definition keeps the address of the string inside the set. std::set does not move its
    // elements on later inserts, so that address holds, and equal ids share one string. The text
    // stays in the set even if the body is refused afterwards.
    if (fixture.contains("id")) properties.id = &*ids.insert(fixture["id"].asString()).first;
    const std::string type = fixture["fixture_type"].asString();
    if (type == "POLYGON") return readPolygons(fixture, properties, out, context);
    if (type == "CIRCLE") return readCircle(fixture, properties, out, context);
    logError(LogCategory::Content, "Unknown fixtureType \"%s\" in %s, body \"%s\" refused", type.c_str(),
             context.file.c_str(), context.body.c_str());
    return false;
}

// Fills out step by step and stops at the first fault, so the caller must use out only when this
// returns true.
bool readBody(const Value& body, PhysicsShapeCache::BodyDefinition& out, const FileContext& context,
              std::set<std::string>& ids) {
    const std::optional<Vec2> anchor = parsePoint(body["anchorpoint"].asString("{0.5,0.5}"));
    if (!anchor) {
        context.fault("anchorpoint is no point {x,y}");
        return false;
    }
    out.anchorPoint = *anchor;
    // An empty array is accepted and gives a body without fixtures; a missing or differently typed
    // entry is a fault.
    if (!body["fixtures"].isArray()) {
        context.fault("no fixtures array");
        return false;
    }
    for (const Value& fixture : body["fixtures"].asArray())
        if (!readFixture(fixture, out.fixtures, context, ids)) return false;
    return true;
}

}  // namespace

// The local static is built on the first call, and C++ guarantees that this happens once even with
// several threads. Later access to its maps is not locked.
PhysicsShapeCache& PhysicsShapeCache::instance() {
    static PhysicsShapeCache cache;
    return cache;
}

PhysicsShapeCache::PhysicsShapeCache() = default;
PhysicsShapeCache::~PhysicsShapeCache() = default;

// Faults in the file as a whole return false before m_bodies is touched. A fault in one body is
// logged and skips just that body, so true does not mean that every body was loaded; hasShape
// tells for a given name.
bool PhysicsShapeCache::addShapesWithFile(const std::string& plist) {
    const std::string path = FileUtils::fullPath(plist);
    if (!FileUtils::exists(path)) {
        logError(LogCategory::Content, "Shape-file not found: %s", path.c_str());
        return false;
    }
    Value root;
    if (!PropertyList::readFile(path, root) || root.asDictionary().empty()) {
        logError(LogCategory::Content, "plist file empty or not existing: %s", path.c_str());
        return false;
    }
    const Value& metadata = root["metadata"];
    // A missing format reads as 0 and is refused like an unsupported one.
    if (metadata["format"].asInteger(0) != 1) {
        logError(LogCategory::Content, "Format not supported: %s (format \"%s\")", path.c_str(),
                 metadata["format"].asString().c_str());
        return false;
    }
    // A missing ratio becomes 0 and fails the check that follows, so the readers never divide by
    // it.
    FileContext context{path, {}, metadata["ptm_ratio"].asFloat(0.f)};
    if (!(context.ptmRatio > 0.f) || !std::isfinite(context.ptmRatio)) {
        logError(LogCategory::Content, "Shape-file %s: ptm_ratio must be a positive number", path.c_str());
        return false;
    }
    const ValueMap& bodies = root["bodies"].asDictionary();
    if (bodies.empty()) {
        logError(LogCategory::Content, "Shape-file %s: no bodies", path.c_str());
        return false;
    }
    for (const auto& [name, body] : bodies) {
        context.body = name;
        BodyDefinition definition;
        // A body loaded again under the same name replaces the earlier definition. If the new one
        // is refused, the earlier one stays in place.
        if (readBody(body, definition, context, m_ids))
            m_bodies.insert_or_assign(name, std::move(definition));
    }
    return true;
}

// Call this outside the world's step, as Box2D does not allow fixtures to be created while the
// world is locked. Fixtures are added to those the body already has, so a second call doubles
// them.
bool PhysicsShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const auto found = m_bodies.find(name);
    if (found == m_bodies.end() || !body) {
        logError(LogCategory::Content, "PhysicsShapeCache: %s \"%s\"",
                 body ? "no shape named" : "no body to add the shape to", name.c_str());
        return false;
    }
    for (const FixtureDefinition& fixture : found->second.fixtures) {
        b2FixtureDef definition;
        // The cast gives both branches the common type const b2Shape*. CreateFixture clones the
        // shape, so the cached one can be shared by many bodies and removed later.
        definition.shape = fixture.isCircle ? static_cast<const b2Shape*>(&fixture.circle) : &fixture.polygon;
        definition.friction = fixture.friction;
        definition.density = fixture.density;
        definition.restitution = fixture.restitution;
        definition.isSensor = fixture.isSensor;
        definition.filter = fixture.filter;
        // The address of the id string travels with the fixture as an integer, and callbackNumber
        // looks for the same address later.
        definition.userData.pointer = reinterpret_cast<uintptr_t>(fixture.id);
        body->CreateFixture(&definition);
    }
    return true;
}

// An unknown name is logged and yields the centre, the same value readBody assumes when a file
// gives no anchor point.
Vec2 PhysicsShapeCache::anchorPointForShape(const std::string& name) const {
    const auto found = m_bodies.find(name);
    if (found == m_bodies.end()) {
        logError(LogCategory::Content, "PhysicsShapeCache: no shape named \"%s\"", name.c_str());
        return Vec2(0.5f, 0.5f);
    }
    return found->second.anchorPoint;
}

bool PhysicsShapeCache::hasShape(const std::string& name) const {
    return m_bodies.count(name) != 0;
}

// The lookup compares addresses and never follows the fixture's pointer, so foreign user data is
// harmless to it. It walks all known ids, so its cost grows with their number. A null fixture or
// an unmatched pointer gives 0.
int PhysicsShapeCache::callbackNumber(b2Fixture* fixture) const {
    if (!fixture) return 0;
    const auto* id = reinterpret_cast<const std::string*>(fixture->GetUserData().pointer);
    // Only our own id texts are read: other code may keep anything in a fixture's user data.
    for (const std::string& known : m_ids)
        if (&known == id) return int(Value(known).asInteger(0));
    return 0;
}

// The id strings in m_ids are kept on purpose: fixtures already created still hold their
// addresses, and callbackNumber could no longer match them if the set were cleared. The fixtures
// themselves live on, since Box2D has its own copies of the shapes.
void PhysicsShapeCache::removeAllShapes() {
    m_bodies.clear();
}

}  // namespace eng
