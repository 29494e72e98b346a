/*
 * Builds a scene of its own from the course map and a drawing laid over it, then has the host
 * render it. Map and drawing hang under one scaled node, so the layer points of the content can be
 * drawn as they are, without converting each one. The map is loaded first: if that fails, the
 * running scene stays untouched.
 */
#include "racerunner/TrackPicture.h"

#include <algorithm>

#include "engine/DrawNode.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/TileMap.h"

namespace {

constexpr eng::Color4F kTrackColour{0.95f, 0.15f, 0.1f, 1.f};
constexpr eng::Color4F kBuoyColour{1.f, 0.55f, 0.f, 1.f};
constexpr eng::Color4F kLineColour{1.f, 1.f, 1.f, 0.7f};
constexpr eng::Color4F kNoFill{0.f, 0.f, 0.f, 0.f};

void drawBand(eng::DrawNode* drawing, eng::Rect band, float width) {
    const eng::Vec2 corners[4] = {band.origin, eng::Vec2(band.maxX(), band.minY()),
                                  eng::Vec2(band.maxX(), band.maxY()), eng::Vec2(band.minX(), band.maxY())};
    drawing->drawPolygon(corners, 4, kNoFill, width, kLineColour);
}

}  // namespace

bool TrackPicture::write(eng::HeadlessHost& host, const std::string& path, const Content& content) {
    eng::TileMap* map = eng::TileMap::create(content.mapFile);
    if (!map) {
        return false;
    }
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const eng::Size mapSize = map->getContentSize();
    // The smaller ratio lets the whole map fit: a 1920 x 1600 map in a 960 x 640 window gives
    // min(0.5, 0.4) = 0.4.
    const float scale = std::min(window.width / mapSize.width, window.height / mapSize.height);

    // The field's own frame: origin at the middle of the map's lower edge.
    eng::Node* field = eng::Node::create();
    field->setScale(scale);
    field->setPosition(eng::Vec2(window.width / 2.f, (window.height - mapSize.height * scale) / 2.f));
    map->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    map->setPosition(eng::Vec2(0.f, 0.f));
    field->addChild(map, 0);

    eng::DrawNode* drawing = eng::DrawNode::create();
    // Divided by the scale the field applies later, so lines look equally thick for every map
    // size: at 0.4 the pen is 3.75 units, 1.5 in the window.
    const float pen = 1.5f / scale;
    drawBand(drawing, content.startLine, pen);
    drawBand(drawing, content.arrivalLine, pen);
    // Each segment joins a point to the one before it; a track of fewer than two points draws
    // none.
    for (size_t i = 1; i < content.track.size(); ++i) {
        drawing->drawSegment(content.track[i - 1], content.track[i], pen, kTrackColour);
    }
    for (const eng::Vec2& buoy : content.buoys) {
        drawing->drawDot(buoy, 4.f * pen, kBuoyColour);
    }
    field->addChild(drawing, 1);

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(field);
    eng::SceneManager::instance().replaceScene(scene);
    host.runFrame();
    host.runFrame();
    return host.writeScreenshot(path);
}
