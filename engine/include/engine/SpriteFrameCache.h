// Named frames of the sprite sheets loaded so far. A sheet is a property list next to its atlas PNG
// (our sheet format, docs/content-formats.md): metadata (format 1, textureFileName relative to the list's
// folder, width, height) and frames by name (x, y, width, height in atlas pixels, y down; optional offsetX,
// offsetY, sourceWidth, sourceHeight for trimmed frames).
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/Ref.h"

namespace eng {

class SpriteFrame;
class Texture;
class Value;

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads the frames of a sheet; frames already cached under the same names are kept as they are.
    // Loading a sheet again restores the frames a purge removed. A broken sheet logs one line and
    // adds nothing; a broken frame entry logs one line and is skipped. Returns whether the sheet loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The cache retains the frame; a later frame of the same name replaces it.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, with a log line, when no frame has this name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;

    // Drops the frames that only the cache holds, then the textures nothing uses any more.
    void removeUnusedSpriteFrames();
    // Drops every frame that the sheet added (sprites showing one keep it alive).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeAll();
    size_t frameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrameFromEntry(const std::string& sheet, const std::string& name, const Value& entry,
                           Texture* atlas);
    void forgetName(const std::string& name);

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::string> m_sheetOfFrame;             // frame name → sheet that added it
    std::map<std::string, std::set<std::string>> m_framesOfSheet;  // sheet → names it added
    std::set<std::string> m_completeSheets;                        // sheets with none of their frames purged
};

}  // namespace eng
