// Fuzz target: tiled maps. The input is a TMX map, then (after the separator line) the external
// tileset that the seeds name "tilesets/tiles.tsx". Tileset images are small fixed pictures under the
// names the seeds use. A map that loads is looked up, then drawn: as it stands, moved to its far
// corner, zoomed out, turned and mirrored.
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/TileMap.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzScreen.h"

namespace {

void placeImages() {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::instance();
    const char* tiles = "tests/data/content/maps/tiles.png";
    for (const char* name : {"tiles.png", "tilesets/tiles.png", "sea_tiles.png", "fixture_tile.png"})
        folder.copyFromSources(tiles, name);
}

void lookUp(const eng::TileMap& map) {
    const eng::Size size = map.getMapSize();
    for (eng::Node* child : map.getChildren()) {
        const auto* layer = dynamic_cast<const eng::TileLayer*>(child);
        fuzz::FuzzLog::require(layer != nullptr, "a map's children are tile layers");
        for (const eng::Vec2 at : {eng::Vec2(0, 0), eng::Vec2(size.width - 1, size.height - 1),
                                   eng::Vec2(size.width, 0), eng::Vec2(-1, -1)})
            fuzz::FuzzLog::require((layer->tileGIDAt(at) & eng::TileLayer::kFlagMask) == 0,
                                   "a GID comes without its flags");
        fuzz::FuzzLog::require(map.layerNamed(layer->getLayerName()) != nullptr, "a layer is found by name");
    }
    for (const auto& group : map.getObjectGroups()) {
        fuzz::FuzzLog::require(map.objectGroupNamed(group->getGroupName()) != nullptr,
                               "an object group is found by name");
        for (const eng::ValueMap& object : group->getObjects())
            for (const char* key : {"x", "y", "width", "height"})
                fuzz::FuzzLog::require(object.count(key) == 1, "every object has its rectangle");
    }
}

void draw(eng::TileMap& map) {
    fuzz::FuzzScreen& screen = fuzz::FuzzScreen::instance();
    screen.drawFrame(map);
    const eng::Size content = map.getContentSize();
    map.setPosition(fuzz::FuzzScreen::kWidth - content.width, fuzz::FuzzScreen::kHeight - content.height);
    screen.drawFrame(map);
    map.setPosition(0, 0);
    map.setScale(0.125f);
    screen.drawFrame(map);
    map.setScale(1.f);
    map.setRotation(30.f);
    screen.drawFrame(map);
    map.setRotation(0.f);
    map.setScaleX(-1.f);
    map.setPosition(float(fuzz::FuzzScreen::kWidth), 0);
    screen.drawFrame(map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    static const bool kImagesPlaced = (placeImages(), true);
    (void)kImagesPlaced;
    fuzz::FuzzScreen::instance();  // before any texture is loaded, so that tiles really draw
    const fuzz::FuzzInput input(data, size);
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::instance();
    folder.write("tilesets/tiles.tsx", input.file(1));
    const std::string path = folder.write("map.tmx", input.file(0));

    const size_t linesBefore = fuzz::FuzzLog::lineCount();
    const eng::RefPtr<eng::TileMap> map(eng::TileMap::create(path));
    if (!map) {
        fuzz::FuzzLog::requireLineSince(linesBefore, "a refused map is logged");
    } else {
        lookUp(*map);
        draw(*map);
    }
    eng::ReleasePool::drain();
    return 0;
}
