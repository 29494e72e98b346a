// Every reader against damaged copies of good files: cut short at many points (every byte round the
// end of the document), and with bytes overwritten. None may crash; a copy cut before the end of its root
// element must be refused.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/ParticleSystem.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/PropertyList.h"
#include "engine/SceneManager.h"
#include "engine/TileMap.h"
#include "engine/content_support.h"

using content_test::dataPath;
using content_test::LogCapture;
using content_test::TempFolder;

namespace {

struct Reader {
    const char* name;
    const char* goodFile;    // under tests/data/content
    const char* closingTag;  // the end of the root element
    const char* companion;   // a file the good one names, copied next to it ("" for none)
    std::function<bool(const std::string& path)> read;
};

bool readPlist(const std::string& path) {
    eng::Value out;
    return eng::PropertyList::readFile(path, out);
}

bool readShapes(const std::string& path) {
    eng::PhysicsShapeCache& cache = eng::PhysicsShapeCache::instance();
    cache.removeAllShapes();
    const bool read = cache.addShapesWithFile(path);
    // Whatever was kept must be usable on a body.
    b2World world(b2Vec2(0, 0));
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    for (const char* name : {"Hull", "Float"}) cache.addFixturesToBody(world.CreateBody(&definition), name);
    cache.removeAllShapes();
    return read;
}

bool readParticles(const std::string& path) {
    eng::RefPtr<eng::ParticleSystem> system(eng::ParticleSystem::create(path));
    if (!system) return false;
    for (int i = 0; i < 10; ++i) system->update(0.1f);
    return true;
}

bool readMap(const std::string& path) {
    eng::RefPtr<eng::TileMap> map(eng::TileMap::create(path));
    if (!map) return false;
    eng::Renderer renderer(nullptr);
    renderer.beginFrame(eng::Color4B{});
    map->visit(renderer, eng::AffineTransform::identity(), 255);
    renderer.endFrame();
    return true;
}

const Reader kReaders[] = {
    {"property list", "plist/all-types.plist", "</plist>", "", readPlist},
    {"shape file", "shapes/PhysicsBodies.plist", "</plist>", "", readShapes},
    {"particles", "particles/every-key.plist", "</plist>", "square.png", readParticles},
    {"CSV map", "maps/map-csv.tmx", "</map>", "tiles.png", readMap},
    {"zlib map", "maps/map-zlib.tmx", "</map>", "tiles.png", readMap},
    {"gzip map", "maps/map-gzip.tmx", "</map>", "tiles.png", readMap},
};

std::string folderOf(const std::string& relative) {
    return relative.substr(0, relative.rfind('/') + 1);
}

// A reader whose good file names another file (a tileset, a texture) gets that file beside the damaged copy.
void copyCompanion(const Reader& reader, TempFolder& folder) {
    if (!*reader.companion) return;
    content_test::writeBytes(folder.file(reader.companion),
                             content_test::readBytes(dataPath(folderOf(reader.goodFile) + reader.companion)));
}

TEST(DamagedContent, CutShort) {
    eng::SceneManager::instance().setDesignResolutionSize(64, 48);
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        TempFolder folder;
        copyCompanion(reader, folder);
        const std::string good = content_test::readBytes(dataPath(reader.goodFile));
        const size_t rootEnd = good.rfind(reader.closingTag);
        ASSERT_NE(rootEnd, std::string::npos);
        const std::string path = folder.file("cut");
        LogCapture log;
        // About 250 cuts spread over the file, and every cut round the end of the root element.
        const size_t closingEnd = rootEnd + std::string(reader.closingTag).size();
        std::set<size_t> cuts;
        for (size_t length = 0; length <= good.size(); length += std::max<size_t>(1, good.size() / 250))
            cuts.insert(length);
        for (size_t length = closingEnd - 12; length <= std::min(good.size(), closingEnd + 2); ++length)
            cuts.insert(length);
        for (const size_t length : cuts) {
            content_test::writeBytes(path, good.substr(0, length));
            const bool read = reader.read(path);
            eng::ReleasePool::drain();
            if (length < closingEnd) {
                ASSERT_FALSE(read) << "cut at " << length;
            } else {
                ASSERT_TRUE(read) << "cut at " << length << " keeps the whole document";
            }
        }
    }
}

TEST(DamagedContent, OverwrittenBytes) {
    eng::SceneManager::instance().setDesignResolutionSize(64, 48);
    // Characters that most often turn good XML and good numbers into bad ones.
    const char replacements[] = {'<', '>', '"', '&', '9', '-', ' ', '\0', 'x', '{'};
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        TempFolder folder;
        copyCompanion(reader, folder);
        const std::string good = content_test::readBytes(dataPath(reader.goodFile));
        const std::string path = folder.file("damaged");
        LogCapture log;
        int refused = 0;
        for (size_t position = 0; position < good.size();
             position += std::max<size_t>(1, good.size() / 300)) {
            std::string damaged = good;
            damaged[position] = replacements[position % sizeof replacements];
            content_test::writeBytes(path, damaged);
            if (!reader.read(path)) ++refused;
            eng::ReleasePool::drain();
        }
        // The damage must have been noticed at least some of the time, with a reason each time.
        EXPECT_GT(refused, 0);
        EXPECT_GE(int(log.lines().size()), refused);
    }
}

}  // namespace
