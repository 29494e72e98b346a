// The start and arrival lines of a course: for each, a band on the water with its label and two
// parallel sensor edges that tell from which side the boat comes in. A line counts only when the boat
// touches its entering edge first (the line contact handler applies that rule on the edges' tags).
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Value.h"
#include "simulation/ZUserDataInBody.h"

namespace eng {
class Node;
class TileMap;
}  // namespace eng

class ZLines {
public:
    ZLines();
    // Frees the tags of the body and its edges; the body goes with the world.
    virtual ~ZLines();
    ZLines(const ZLines&) = delete;
    ZLines& operator=(const ZLines&) = delete;

    // Builds both lines from the map's group "Lines"; called once by the field, after the buoys.
    void initializeLayout(b2World* world, eng::Node* layer, eng::TileMap* map);
    // The first object of the group "Lines" whose value under `key` reads as the integer 1; null if none.
    static const eng::ValueMap* findLineDictionary(const eng::TileMap* map, const std::string& key);
    // The two edges of a band (layer points) on the lines body; returns the entering edge, or null for
    // an unknown entering side.
    b2Fixture* buildLineBody(eng::Rect rect, const std::string& enteringSide, ZUserDataTypeInBody kind);
    // The band and the wanted labels on `layer`.
    static void addLineImage(eng::Rect rect, eng::Node* layer, const std::string& enteringSide,
                             bool startLabel, bool finishLabel);

    bool isStartLineFixture(const b2Fixture* fixture) const;
    bool isArrivalLineFixture(const b2Fixture* fixture) const;
    eng::Rect startLine() const { return m_startLineRect; }
    eng::Rect arrivalLine() const { return m_arrivalLineRect; }
    b2Body* body() const { return m_body; }

private:
    b2Fixture* layOutLine(eng::Node* layer, const eng::TileMap* map, const std::string& key,
                          ZUserDataTypeInBody kind, eng::Rect& rect);
    b2Fixture* addEdge(b2Vec2 from, b2Vec2 to, ZUserDataTypeInBody kind, bool enteringEdge);

    b2Body* m_body = nullptr;
    std::unique_ptr<ZUserDataInBody> m_bodyTag;
    std::vector<std::unique_ptr<ZUserDataInBody>> m_edgeTags;
    eng::Rect m_startLineRect;
    eng::Rect m_arrivalLineRect;
    b2Fixture* m_startLineFixture = nullptr;
    b2Fixture* m_arrivalLineFixture = nullptr;
};
