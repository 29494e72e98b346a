/*
 * Loads the game's content by kind and collects a text for each fault it meets. run() sets up a
 * headless host, then calls the checks in turn on one AssetCheck, whose m_problems they all append
 * to through problem(). The lists of expected frames come from the helpers at the top, which ask
 * the course registry and the game classes for names where they can. Pictures are decoded on the
 * spot, since a header that reads well says nothing about the pixels. The checks share the
 * engine's caches, so they must run while the host is alive.
 */
#include "desktop/AssetCheck.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "app/ZAudioManager.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessHost.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TileLayer.h"
#include "engine/TileMap.h"
#include "engine/TileObjectGroup.h"
#include "race/ZCourseCheck.h"
#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"
#include "race/ZScubaDiver.h"
#include "simulation/ZSail.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZFonts.h"

namespace {

// Frames that must exist in one sheet. The first frame also serves checkSheets() as the way to the
// sheet's atlas texture, so an empty list would leave the atlas undecoded.
struct Sheet {
    const char* file;
    std::vector<std::string> frames;
};

// The format must take exactly one int. With "%02d", 1 becomes "01". A result longer than 63
// characters would be cut by snprintf; the names built here are about 30 long.
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Each button yields two names: "BackButton" gives "BackButton.png" and "BackButtonSelected.png".
// Pass names without the extension, or it ends up in the middle.
std::vector<std::string> withSelected(std::initializer_list<const char*> buttons) {
    std::vector<std::string> names;
    for (const char* b : buttons) {
        names.push_back(std::string(b) + ".png");
        names.push_back(std::string(b) + "Selected.png");
    }
    return names;
}

// Takes the pictures from the registry's records, so a course added there is checked without a
// change here. The pair from ZCourseFile is added by hand because it belongs to no record.
std::vector<std::string> courseButtonFrames() {
    std::vector<std::string> names;
    for (const ZCourseRecord& course : ZCourseRegistry::records()) {
        names.push_back(course.buttonImage);
        names.push_back(course.selectedButtonImage);
    }
    names.push_back(ZCourseFile::kButton);
    names.push_back(ZCourseFile::kSelectedButton);
    return names;
}

// Sail frames count from 0 to kFrameCount - 1 and get their names from ZSail itself, so the check
// follows any change of naming there.
std::vector<std::string> sailBoatFrames() {
    std::vector<std::string> names{"Boat.png", "Rudder.png"};
    for (int i = 0; i < ZSail::kFrameCount; ++i) names.push_back(ZSail::frameName(i));
    return names;
}

std::vector<std::string> commonFrames() {
    std::vector<std::string> names =
        withSelected({"BackButton", "PlayButton", "ExitButton", "HelpButton", "PauseButton"});
    for (const char* n : {"Buoy-white.png", "Buoy-red.png", "Buoy-green.png", "Buoy-direction.png",
                          "Arrow.png", "SemiCircle.png", "Rudder3.png", "starfish.png", "ComingSoon.png",
                          "playerBoat4map.png", "buoy4map.png", "buoy-direction4map.png"})
        names.push_back(n);
    return names;
}

// Diver frames count from 1 up to and including the last, unlike the sail frames, which start at
// 0.
std::vector<std::string> scubaFrames() {
    std::vector<std::string> names;
    for (int i = 1; i <= ZScubaDiver::SCUBA_DIVER_EMERGING_FRAMES; ++i)
        names.push_back(numbered("stage/emergingScubaDiver%02d.png", i));
    for (int i = 1; i <= ZScubaDiver::SCUBA_DIVER_FLOATING_FRAMES; ++i)
        names.push_back(numbered("stage/floatingScubaDiver%02d.png", i));
    return names;
}

// A function-local static is built on the first call, not at program start, so the registry is not
// read during static initialisation. The returned reference stays valid afterwards.
const std::vector<Sheet>& sheets() {
    static const std::vector<Sheet> all = {
        {"SailBoatImages.plist", sailBoatFrames()},
        {"CommonGraphics.plist", commonFrames()},
        {"CourseButtons.plist", courseButtonFrames()},
        {"ScubaDiver.plist", scubaFrames()},
        {"HowToPlayRules.plist",
         {"Target.png", "NextBuoy.png", "Swipe.png", "NotSailIntoTheWind.png", "AvoidScubaDiver.png",
          "GetStarfish.png"}},
    };
    return all;
}

constexpr const char* kCourseTemplate = "CourseTemplate/my-course.tmx";

// A missing key reads as an empty string, so callers treat an absent property like an empty one: a
// buoy without "passingSide" is reported with passing side "".
std::string text(const eng::ValueMap& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? std::string() : it->second.asString();
}

}  // namespace

std::vector<std::string> AssetCheck::run(const std::string& assetDirectory,
                                         const std::string& dataDirectory) {
    eng::HeadlessHost::Options options;
    options.assetDirectory = assetDirectory;
    options.userDataDirectory = dataDirectory;
    // The checks decode pixels themselves, so no frame has to be drawn for them.
    options.drawEveryFrame = false;
    // Declared before the AssetCheck and kept to the end of the function, so the engine stays up
    // through the last check.
    eng::HeadlessHost host(options);
    AssetCheck check;
    // No check stops the next one. A failure only adds a text, so a single run reports faults of
    // every kind.
    check.checkSheets();
    check.checkImages();
    check.checkMaps();
    check.checkShapes();
    check.checkParticles();
    check.checkFonts();
    check.checkSounds();
    return check.m_problems;
}

void AssetCheck::problem(const std::string& text) {
    m_problems.push_back(text);
}

void AssetCheck::checkSheets() {
    auto& cache = eng::SpriteFrameCache::instance();
    for (const Sheet& sheet : sheets()) {
        // An unreadable sheet gives one problem and is skipped; going on would add another for
        // each of its frames.
        if (!cache.addSpriteFramesWithFile(sheet.file)) {
            problem(std::string(sheet.file) + ": sheet not readable");
            continue;
        }
        for (const std::string& frame : sheet.frames)
            if (!cache.hasSpriteFrame(frame))
                problem(std::string(sheet.file) + ": no frame \"" + frame + "\"");
        // Atlases decode when first drawn; the check decodes them now.
        if (!sheet.frames.empty() && cache.hasSpriteFrame(sheet.frames.front()) &&
            !cache.spriteFrameByName(sheet.frames.front())->texture()->loadPixels())
            problem(std::string(sheet.file) + ": atlas not readable");
    }
}

void AssetCheck::checkImages() {
    for (const char* image : {"logo-transparent.png", "textfieldBackground.png"})
        if (eng::Texture* texture = eng::TextureCache::addImage(image); !texture || !texture->loadPixels())
            problem(std::string(image) + ": image not readable");
}

// Checks each registered course's map: its tiles, its buoys and its lines. Both object groups are
// tested before the course is skipped, so one run names both when both are missing.
void AssetCheck::checkMaps() {
    for (const ZCourseRecord& course : ZCourseRegistry::records()) {
        const std::string& file = course.tileMapFile;
        eng::TileMap* map = eng::TileMap::create(file);
        if (!map) {
            problem(file + ": map not readable");
            continue;
        }
        checkTiles(file, *map);
        const eng::TileObjectGroup* buoys = map->objectGroupNamed("Buoy path");
        const eng::TileObjectGroup* lines = map->objectGroupNamed("Lines");
        if (!buoys) problem(file + ": no object group \"Buoy path\"");
        if (!lines) problem(file + ": no object group \"Lines\"");
        if (!buoys || !lines) continue;

        // A set, so buoys sharing a name count once. The count test below relies on this to notice
        // duplicates.
        std::set<std::string> names;
        for (const eng::ValueMap& object : buoys->getObjects()) {
            if (text(object, "type") != "buoy") continue;
            names.insert(text(object, "name"));
            const std::string side = text(object, "passingSide");
            if (side != "right" && side != "left" && side != "top" && side != "bottom")
                problem(file + ": buoy \"" + text(object, "name") + "\" has passing side \"" + side + "\"");
        }
        // Buoys must be named "0" to "n-1" without gaps. With "0", "1" and "3" the size is 3, so
        // the loop looks for "2" and reports it missing. Names are compared as text, so "01" does
        // not stand for "1".
        for (size_t i = 0; i < names.size(); ++i)
            if (!names.count(std::to_string(i)))
                problem(file + ": buoy \"" + std::to_string(i) + "\" missing");
        // Catches what the loop above cannot. Buoys "0", "1", "1" leave two distinct names and no
        // gap, but a route of three gives "2 buoys, expected 3". Courses with an empty route skip
        // this test.
        if (!course.route.empty() && names.size() != size_t(course.buoysInRoute()))
            problem(file + ": " + std::to_string(names.size()) + " buoys, expected " +
                    std::to_string(course.buoysInRoute()));

        // One object may carry both properties and then adds to both counts, so a single line can
        // serve as start and arrival.
        int startLines = 0, arrivalLines = 0;
        for (const eng::ValueMap& object : lines->getObjects()) {
            const bool start = text(object, "startLine") == "1";
            const bool arrival = text(object, "arrivalLine") == "1";
            startLines += start;
            arrivalLines += arrival;
            const std::string side = text(object, "enteringSide");
            // Only start and arrival lines are held to a side, and only to "bottom" or "left",
            // fewer than the four sides a buoy may have. Other objects in the group pass
            // unchecked.
            if ((start || arrival) && side != "bottom" && side != "left")
                problem(file + ": line with entering side \"" + side + "\"");
            // The boat starts below the middle of the start line: it must be on the map.
            // Bow up the map, the hull reaches 90 points below that point.
            const float startY = std::strtof(text(object, "y").c_str(), nullptr);
            // The y axis points up, so the margin is measured from the map's lower edge: a start
            // point at 90 passes, one at 89 is reported. strtof turns a missing y into 0.
            if (start && startY - ZSailingFieldLayer::kBoatStartBelowStartLine < 90.f)
                problem(file + ": the boat's start point is off the map");
        }
        if (startLines != 1) problem(file + ": " + std::to_string(startLines) + " start lines, expected 1");
        if (arrivalLines != 1)
            problem(file + ": " + std::to_string(arrivalLines) + " arrival lines, expected 1");
    }
    // The template that players start their courses from can be raced as it is.
    for (const ZCourseCheck::Problem& found : ZCourseCheck::check(eng::FileUtils::fullPath(kCourseTemplate)))
        if (found.blocking) problem(std::string(kCourseTemplate) + ": " + found.text);
}

// Decodes the tileset pictures first, then looks up every cell of every tile layer. Bad cells are
// summed into one problem per layer, so a wrong tileset does not flood the report.
void AssetCheck::checkTiles(const std::string& file, const eng::TileMap& map) {
    // Tile pictures decode when first drawn; a truncated sheet would show as holes in the sea.
    for (const eng::Tileset& tileset : map.getTilesets()) {
        if (!tileset.texture || !tileset.texture->loadPixels())
            problem(file + ": the picture of tileset \"" + tileset.name + "\" (" + tileset.imagePath +
                    ") is not readable");
    }
    for (const eng::Node* child : map.getChildren()) {
        // A map may have children of other kinds; the cast gives null for them.
        const auto* layer = dynamic_cast<const eng::TileLayer*>(child);
        if (!layer) continue;
        size_t pastTheirPicture = 0;
        const eng::Size size = layer->getLayerSize();
        for (int y = 0; y < int(size.height); ++y) {
            for (int x = 0; x < int(size.width); ++x) {
                const uint32_t gid = layer->tileGIDAt(eng::Vec2(float(x), float(y)));
                for (const eng::Tileset& tileset : map.getTilesets()) {
                    if (!tileset.containsGid(gid)) continue;
                    const eng::Rect rect = tileset.imageRectForGid(gid);
                    // An edge equal to the picture's size is inside. In a 256 point high picture
                    // of 64 point tiles without margins, the fourth row ends at 256 and passes,
                    // while a fifth would end at 320 and count.
                    if (rect.maxX() > tileset.imageSize.width || rect.maxY() > tileset.imageSize.height)
                        ++pastTheirPicture;
                    // The first tileset that contains the gid decides, so a cell counts once at
                    // most. A gid that no tileset contains is not counted in this loop.
                    break;
                }
            }
        }
        const size_t pastTheirTileset = layer->orphanTileCount() + pastTheirPicture;
        if (pastTheirTileset > 0)
            problem(file + ": " + std::to_string(pastTheirTileset) + " tiles of layer \"" +
                    layer->getLayerName() + "\" point past their tileset");
    }
}

void AssetCheck::checkShapes() {
    auto& shapes = eng::PhysicsShapeCache::instance();
    if (!shapes.addShapesWithFile("PhysicsBodies.plist")) {
        problem("PhysicsBodies.plist: shape file not readable");
        return;
    }
    // Never stepped; it exists only to create bodies for the fixtures. The world owns them and
    // frees them when it goes out of scope.
    b2World world(b2Vec2(0, 0));
    for (const char* name : {"Boat", "Sail", "Buoy", "floatingObject"}) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        // The order matters: fixtures are asked for only when the shape is known, and the last
        // test rejects a shape that loads but leaves the body without a fixture.
        if (!shapes.hasShape(name) || !shapes.addFixturesToBody(body, name) || !body->GetFixtureList())
            problem(std::string("PhysicsBodies.plist: no usable body \"") + name + "\"");
    }
}

void AssetCheck::checkParticles() {
    for (const char* file : {"particle4waves.plist", "particle4waterTrail.plist"})
        if (!eng::ParticleSystem::create(file))
            problem(std::string(file) + ": particle description not readable");
}

void AssetCheck::checkFonts() {
    for (const char* font :
         {ZFonts::appTitleFontName(), ZFonts::messageFontName(), ZFonts::floatingMessageFontName(),
          ZFonts::titleFontName(), ZFonts::buttonFontName()}) {
        // The sample mixes letters, digits and punctuation. A label that is created but measures
        // no width counts as a failure too, since its text would not show.
        eng::Label* label = eng::Label::create("Brisavel 00:00.00", font, 40);
        if (!label || label->getTextSize().width <= 0) problem(std::string(font) + ": font not readable");
    }
}

void AssetCheck::checkSounds() {
    for (const char* sound :
         {ZAudioManager::BACKGROUND_SOUND, ZAudioManager::AIR_HORN_SOUND, ZAudioManager::SHIP_BELL,
          ZAudioManager::BUBBLES_SOUND, ZAudioManager::IRON_BUBBLES_SOUND,
          ZAudioManager::STARFISH_ENTER_SOUND, ZAudioManager::STARFISH_COLLISION_SOUND})
        if (!eng::AudioEngine::canDecode(sound)) problem(std::string(sound) + ": sound not decodable");
}
