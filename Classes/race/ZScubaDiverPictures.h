// The diver's frames and animations, read from his sheet once for all the divers of a race: looking up
// dozens of frames by name for every diver that comes and goes was a tenth of a race tick. The race's
// event sequence owns one; it retains what it holds, so a purge of unused frames between scenes leaves these
// be while it lives. Animations hold no playing state, so every diver's actions can share them.
#pragma once

#include "engine/Ref.h"

namespace eng {
class Animation;
class SpriteFrame;
}  // namespace eng

class ZScubaDiverPictures {
public:
    ZScubaDiverPictures();
    ~ZScubaDiverPictures();
    ZScubaDiverPictures(const ZScubaDiverPictures&) = delete;
    ZScubaDiverPictures& operator=(const ZScubaDiverPictures&) = delete;

    // Reads the sheet and builds the animations unless done already; each accessor does it on first use.
    // A frame the sheet lacks is left out (the frame cache has logged it).
    void load();

    // The first emerging frame, which a new diver shows; null without the sheet.
    eng::SpriteFrame* firstFrame();
    // Emerging frames 1 … 18.
    eng::Animation* emerging();
    // Floating frames 1 … 19, then 19 … 1.
    eng::Animation* floating();
    // Emerging frames 18 … 1.
    eng::Animation* sinking();

private:
    bool m_loaded = false;
    eng::RefPtr<eng::SpriteFrame> m_firstFrame;
    eng::RefPtr<eng::Animation> m_emerging;
    eng::RefPtr<eng::Animation> m_floating;
    eng::RefPtr<eng::Animation> m_sinking;
};
