// Fuzz target: sprite sheets. The input is the sheet's property list, then (after the separator line)
// its atlas PNG, stored as "atlas.png" (the name the seeds give). An atlas without the PNG signature is
// stored empty: SDL_image would take it for one of its other formats, whose decoders are not ours to
// fuzz. A sheet that loads has each of its frames drawn as a sprite, then is purged and loaded again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PropertyList.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/Value.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzScreen.h"

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr size_t kMaxFramesDrawn = 32;  // enough for every seed; keeps one input fast

std::vector<std::string> frameNames(const std::string& sheet) {
    eng::Value root;
    eng::PropertyList::readString(sheet, root, "fuzz");
    std::vector<std::string> names;
    for (const auto& [name, entry] : root["frames"].asDictionary())
        if (names.size() < kMaxFramesDrawn) names.push_back(name);
    return names;
}

void drawFrames(const std::vector<std::string>& names) {
    const eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    for (const std::string& name : names) {
        if (!cache.hasSpriteFrame(name)) continue;  // a skipped entry, or a name taken by an earlier one
        const eng::RefPtr<eng::Sprite> sprite(eng::Sprite::createWithSpriteFrameName(name));
        fuzz::FuzzLog::require(bool(sprite), "a cached frame makes a sprite");
        sprite->setPosition(float(fuzz::FuzzScreen::kWidth) / 2, float(fuzz::FuzzScreen::kHeight) / 2);
        fuzz::FuzzScreen::instance().drawFrame(*sprite);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    fuzz::FuzzScreen::instance();  // before the atlas is loaded, so that sprites really draw
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    // Both caches know files by name, and every input reuses the same names.
    cache.removeAll();
    eng::TextureCache::removeAll();
    const fuzz::FuzzInput input(data, size);
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::instance();
    const std::string& atlas = input.file(1);
    folder.write("atlas.png", atlas.starts_with(kPngSignature) ? atlas : std::string());
    const std::string path = folder.write("sheet.plist", input.file(0));

    const size_t linesBefore = fuzz::FuzzLog::lineCount();
    if (!cache.addSpriteFramesWithFile(path)) {
        fuzz::FuzzLog::requireLineSince(linesBefore, "a refused sheet is logged");
        return 0;
    }
    const std::vector<std::string> names = frameNames(input.file(0));
    drawFrames(names);
    eng::ReleasePool::drain();
    cache.removeUnusedSpriteFrames();
    fuzz::FuzzLog::require(cache.addSpriteFramesWithFile(path), "a purged sheet loads again");
    drawFrames(names);
    cache.removeSpriteFramesFromFile(path);
    eng::ReleasePool::drain();
    return 0;
}
