// Reading sprite sheets into named frames, and dropping frames that no sprite shows any more.
#include "engine/SpriteFrameCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/Value.h"

namespace eng {

namespace {

// Also the fallback when a sheet's metadata names no format, so such a sheet is read as this one.
constexpr int64_t kSheetFormat = 1;

// Whether the frame's region lies inside the atlas; a region outside would read foreign pixels.
bool regionFits(const Rect& region, const Texture& atlas) {
    // Edges may touch the atlas border: in an atlas 256 pixels wide, a region at x 192 with width
    // 64 ends at 256 and fits, while the same region at x 193 does not.
    return region.size.width > 0 && region.size.height > 0 && region.origin.x >= 0 && region.origin.y >= 0 &&
           region.maxX() <= float(atlas.pixelWidth()) && region.maxY() <= float(atlas.pixelHeight());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache s_instance;
    return s_instance;
}

// True means the sheet was read, even if single entries were skipped with a warning. Each failure
// returns before the loop over the frames, so a rejected sheet adds no names.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string sheet = FileUtils::fullPath(plist);
    // A sheet stays in this set until one of its frames is forgotten. After that the file is read
    // again, and only the names missing from m_frames are filled in.
    if (m_completeSheets.count(sheet)) return true;
    Value root;
    if (!PropertyList::readFile(sheet, root)) return false;  // the reader logged why
    const Value& metadata = root["metadata"];
    const Value& frames = root["frames"];
    if (!metadata.isDictionary() || !frames.isDictionary()) {
        logError(LogCategory::Content, "Sprite sheet %s: no metadata or frames dictionary", plist.c_str());
        return false;
    }
    const int64_t format = metadata["format"].asInteger(kSheetFormat);
    if (format != kSheetFormat) {
        logError(LogCategory::Content, "Sprite sheet %s: format %lld is not supported", plist.c_str(),
                 static_cast<long long>(format));
        return false;
    }
    const std::string textureName = metadata["textureFileName"].asString();
    if (textureName.empty()) {
        logError(LogCategory::Content, "Sprite sheet %s: no textureFileName", plist.c_str());
        return false;
    }
    Texture* atlas = TextureCache::addImage(FileUtils::directoryOf(sheet) + textureName);
    if (!atlas) return false;
    // A sheet that gives no size falls back to the atlas's own and passes. A wrong size only
    // warns, because each region is checked against the real atlas anyway.
    const int64_t declaredWidth = metadata["width"].asInteger(atlas->pixelWidth());
    const int64_t declaredHeight = metadata["height"].asInteger(atlas->pixelHeight());
    if (declaredWidth != atlas->pixelWidth() || declaredHeight != atlas->pixelHeight()) {
        logWarning(LogCategory::Content,
                   "Sprite sheet %s: atlas is %dx%d pixels, the sheet says %lldx%lld; using the atlas",
                   plist.c_str(), atlas->pixelWidth(), atlas->pixelHeight(),
                   static_cast<long long>(declaredWidth), static_cast<long long>(declaredHeight));
    }
    for (const auto& [name, entry] : frames.asDictionary()) {
        // A name already present keeps its frame, whether it came from this sheet, another one or
        // addSpriteFrame. Reading a sheet again therefore leaves the frames that sprites still
        // hold in place.
        if (!m_frames.count(name)) addFrameFromEntry(sheet, name, entry, atlas);
    }
    // Entries that were skipped do not keep the sheet out of the set, so a bad entry is not read
    // and warned about at each call.
    m_completeSheets.insert(sheet);
    return true;
}

bool SpriteFrameCache::addFrameFromEntry(const std::string& sheet, const std::string& name,
                                         const Value& entry, Texture* atlas) {
    // The fallbacks are values regionFits refuses: a missing x or y becomes -1 and a missing width
    // or height 0, so an incomplete entry is skipped.
    const Rect region(entry["x"].asFloat(-1.f), entry["y"].asFloat(-1.f), entry["width"].asFloat(0.f),
                      entry["height"].asFloat(0.f));
    if (!entry.isDictionary() || !regionFits(region, *atlas)) {
        logWarning(LogCategory::Content,
                   "Sprite sheet %s: frame %s has no region inside the %dx%d atlas, skipped", sheet.c_str(),
                   name.c_str(), atlas->pixelWidth(), atlas->pixelHeight());
        return false;
    }
    const Vec2 offset(entry["offsetX"].asFloat(0.f), entry["offsetY"].asFloat(0.f));
    // An entry of 64x32 without source sizes gets 64x32 as its original size.
    const Size original(entry["sourceWidth"].asFloat(region.size.width),
                        entry["sourceHeight"].asFloat(region.size.height));
    // These three maps change together: the frame by name, the sheet by name and the names by
    // sheet. forgetName undoes all three.
    m_frames[name] = SpriteFrame::create(atlas, region, offset, original);
    m_sheetOfFrame[name] = sheet;
    m_framesOfSheet[sheet].insert(name);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Cuts the name's tie to the sheet it came from; otherwise removeSpriteFramesFromFile for that
    // sheet would take the new frame away too.
    forgetName(name);
    m_frames[name] = frame;
}

// The cache keeps its own reference, so a caller that stores the frame must retain it.
// hasSpriteFrame asks the same question without logging a miss.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    const auto found = m_frames.find(name);
    if (found == m_frames.end()) {
        logError(LogCategory::Content, "Sprite frame %s not found", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return m_frames.count(name) != 0;
}

// The name must not be a reference to a key inside these maps, since it is still used after the
// first erase. Both removal methods pass names from copies for this reason.
void SpriteFrameCache::forgetName(const std::string& name) {
    m_frames.erase(name);
    const auto owner = m_sheetOfFrame.find(name);
    // Frames given to addSpriteFrame belong to no sheet and are done here.
    if (owner == m_sheetOfFrame.end()) return;
    m_completeSheets.erase(owner->second);
    auto names = m_framesOfSheet.find(owner->second);
    if (names != m_framesOfSheet.end()) {
        names->second.erase(name);
        if (names->second.empty()) m_framesOfSheet.erase(names);
    }
    // Erased last, because owner->second is the key for the lookups above.
    m_sheetOfFrame.erase(owner);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Collected first, since forgetName erases from m_frames and would invalidate the iterator of
    // a loop running over it.
    std::vector<std::string> unused;
    for (const auto& [name, frame] : m_frames) {
        // A count of 1 is the cache's own reference: nobody else holds the frame.
        if (frame->referenceCount() == 1) unused.push_back(name);
    }
    for (const auto& name : unused) forgetName(name);
    // Comes after the frames, so that references they held on an atlas are gone before the texture
    // counts are looked at.
    TextureCache::removeUnusedTextures();
}

// Drops the sheet's names even if their frames are still in use; whoever retained such a frame
// keeps it.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string sheet = FileUtils::fullPath(plist);
    // Done before the lookup, because a sheet can be complete and own no frames, for instance when
    // all its names were already taken.
    m_completeSheets.erase(sheet);
    const auto names = m_framesOfSheet.find(sheet);
    if (names == m_framesOfSheet.end()) return;
    // A copy, because forgetName erases from this set and, with the last name, removes the set
    // itself.
    const std::set<std::string> copy = names->second;
    for (const auto& name : copy) forgetName(name);
}

void SpriteFrameCache::removeAll() {
    m_frames.clear();
    m_sheetOfFrame.clear();
    m_framesOfSheet.clear();
    m_completeSheets.clear();
}

}  // namespace eng
