// One image of a sprite sheet: a texture, the region of it that holds the image, and how the (possibly
// trimmed) region sits in the untrimmed image.
#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture;

class SpriteFrame : public Ref {
public:
    // `rect` is in texture pixels with its origin at the region's top-left corner, y down.
    // `offset` (points, y up) is the centre of the region relative to the centre of the untrimmed
    // image of `originalSize`. The frame retains the texture. Returns an autoreleased frame, or null
    // without a texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect, const Vec2& offset,
                               const Size& originalSize);
    // The whole texture, untrimmed.
    static SpriteFrame* create(Texture* texture);
    ~SpriteFrame() override;

    Texture* texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }
    const Vec2& offset() const { return m_offset; }
    const Size& originalSize() const { return m_originalSize; }

private:
    SpriteFrame(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize);

    Texture* m_texture;
    Rect m_rect;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace eng
