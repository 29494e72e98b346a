/*
 * Turns the map's start and arrival objects into what the player sees and what the physics senses.
 * For each line, layOutLine finds the object, stores its rectangle, draws the band with its label,
 * then puts two sensor edges on one static body shared by both lines. The fixture kept for each
 * line is its entering edge, and the two fixture tests compare against that one. The tags hung on
 * the body and edges belong to this object, so it must live as long as contacts can reach them.
 */
#include "race/ZLines.h"

#include <cstdint>

#include "app/ZConfig.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "race/TMXMapExtension.h"
#include "ui/ZColors.h"
#include "ui/ZLabels.h"

namespace {
constexpr int kLineZOrder = 3;
constexpr float kLabelBelowLine = 20.f;
constexpr float kFinishLabelAboveLine = 30.f;

// The flag travels in the pointer value itself, 1 for the entering edge and 0 for the far one; it
// must be read back as a number and never dereferenced.
void* edgeFlag(bool enteringEdge) {
    return reinterpret_cast<void*>(uintptr_t{enteringEdge ? 1u : 0u});
}
}  // namespace

ZLines::ZLines() = default;

ZLines::~ZLines() = default;

void ZLines::initializeLayout(b2World* world, eng::Node* layer, eng::TileMap* map) {
    m_bodyTag = std::make_unique<ZUserDataInBody>(USER_DATA_LINES, this);
    b2BodyDef definition;
    definition.type = b2_staticBody;
    // With the body at the origin and unrotated, the edges' local coordinates are also world
    // coordinates.
    definition.position = b2Vec2(0.f, 0.f);
    // The tag has to be attached before CreateBody, which copies what it needs from the
    // definition.
    m_bodyTag->attachTo(definition);
    m_body = world->CreateBody(&definition);

    m_startLineFixture = layOutLine(layer, map, "startLine", USER_DATA_START_LINE, m_startLineRect);
    m_arrivalLineFixture = layOutLine(layer, map, "arrivalLine", USER_DATA_ARRIVAL_LINE, m_arrivalLineRect);
}

b2Fixture* ZLines::layOutLine(eng::Node* layer, const eng::TileMap* map, const std::string& key,
                              ZUserDataTypeInBody kind, eng::Rect& rect) {
    const eng::ValueMap* object = findLineDictionary(map, key);
    if (!object) {
        // A map error: the line is missing, so it can never be crossed.
        eng::logError(eng::LogCategory::Content, "Course map has no %s object in the group Lines",
                      key.c_str());
        return nullptr;
    }
    // Written only once the object is found, so a missing line leaves its stored rectangle as it
    // was.
    rect = TMXMapExtension::rectFromObjectProperties(map, *object);
    const std::string enteringSide = TMXMapExtension::textFromObjectProperties(*object, "enteringSide");
    const bool start = kind == USER_DATA_START_LINE;
    // The image comes before the edges, so a line with an unknown entering side still shows its
    // band though it can't be sensed.
    addLineImage(rect, layer, enteringSide, start, !start);
    return buildLineBody(rect, enteringSide, kind);
}

const eng::ValueMap* ZLines::findLineDictionary(const eng::TileMap* map, const std::string& key) {
    for (const eng::ValueMap& object : TMXMapExtension::objectsOfGroup(map, "Lines")) {
        const auto value = object.find(key);
        // An object that has the key with another value is passed over, and the search goes on.
        if (value != object.end() && value->second.asInteger(0) == 1) {
            return &object;
        }
    }
    return nullptr;
}

b2Fixture* ZLines::buildLineBody(eng::Rect rect, const std::string& enteringSide, ZUserDataTypeInBody kind) {
    // Box2D works in metres, the map in points: at a ratio of 32 points per metre, a band 320
    // points wide would get edges 10 long.
    const float ptm = static_cast<float>(ZConfig::ptmRatio());
    const float x = rect.origin.x / ptm;
    const float y = rect.origin.y / ptm;
    const float w = rect.size.width / ptm;
    const float h = rect.size.height / ptm;
    // A boat coming from below meets the edge at y first and the one at y + h second. Only the
    // first is returned; the far edge is known by its tag alone.
    if (enteringSide == "bottom") {
        addEdge(b2Vec2(x, y + h), b2Vec2(x + w, y + h), kind, false);
        return addEdge(b2Vec2(x, y), b2Vec2(x + w, y), kind, true);
    }
    // The same for a boat coming from the left, with upright edges: x is the entering side, x + w
    // the far one.
    if (enteringSide == "left") {
        addEdge(b2Vec2(x + w, y), b2Vec2(x + w, y + h), kind, false);
        return addEdge(b2Vec2(x, y), b2Vec2(x, y + h), kind, true);
    }
    eng::logError(eng::LogCategory::Content, "Line with an unknown entering side \"%s\" gets no edges",
                  enteringSide.c_str());
    return nullptr;
}

b2Fixture* ZLines::addEdge(b2Vec2 from, b2Vec2 to, ZUserDataTypeInBody kind, bool enteringEdge) {
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    // Each tag is allocated on its own, so when the vector grows only the owning pointers move and
    // the addresses given to earlier fixtures stay valid.
    m_edgeTags.push_back(std::make_unique<ZUserDataInBody>(kind, edgeFlag(enteringEdge)));
    b2FixtureDef definition;
    // A local shape is enough, as CreateFixture makes its own copy.
    definition.shape = &edge;
    // A sensor reports the touch without pushing the boat back.
    definition.isSensor = true;
    definition.density = 0.f;
    definition.restitution = 0.f;
    m_edgeTags.back()->attachTo(definition);
    return m_body->CreateFixture(&definition);
}

void ZLines::addLineImage(eng::Rect rect, eng::Node* layer, const std::string& enteringSide, bool startLabel,
                          bool finishLabel) {
    const float x = rect.origin.x;
    const float y = rect.origin.y;
    const float w = rect.size.width;
    const float h = rect.size.height;
    eng::ColorLayer* band = eng::ColorLayer::create(ZColors::ORANGE4, w, h);
    band->setPosition(x, y);
    layer->addChild(band, kLineZOrder);

    // Labels stand on the side from which the boat comes in.
    if (startLabel) {
        eng::Label* label = ZLabels::lineLabel("Start");
        if (enteringSide == "bottom" || enteringSide == "left") {
            if (enteringSide == "left") {
                label->setRotation(-90.f);
            }
            label->setPosition(x + w / 2.f, y - kLabelBelowLine);
            layer->addChild(label, kLineZOrder);
        }
    }
    if (finishLabel) {
        eng::Label* label = ZLabels::lineLabel("Finish");
        // The place above the line is the fallback; the two known sides override it. With y = 100
        // the label stands at 130, or at 80 for "bottom".
        label->setPosition(x + w / 2.f, y + kFinishLabelAboveLine);
        if (enteringSide == "bottom") {
            label->setPosition(x + w / 2.f, y - kLabelBelowLine);
        } else if (enteringSide == "left") {
            label->setRotation(90.f);
            label->setPosition(x - kLabelBelowLine, y + h / 2.f);
        }
        layer->addChild(label, kLineZOrder);
    }
}

bool ZLines::isStartLineFixture(const b2Fixture* fixture) const {
    // Without the null test, a null fixture would match a line that was never built, whose stored
    // fixture is null as well.
    return fixture != nullptr && fixture == m_startLineFixture;
}

bool ZLines::isArrivalLineFixture(const b2Fixture* fixture) const {
    return fixture != nullptr && fixture == m_arrivalLineFixture;
}
