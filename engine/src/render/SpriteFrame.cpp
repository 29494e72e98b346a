// Sprite frames keep their texture alive for as long as any sprite shows them.
#include "engine/SpriteFrame.h"

#include "engine/Texture.h"

namespace eng {

// Ties a rectangle of a texture to its trimming data and holds one reference to the texture from
// construction to destruction, with both create() overloads returning null for a null texture
// because the constructor uses it unchecked.
SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize)
    : m_texture(texture), m_rect(rect), m_offset(offset), m_originalSize(originalSize) {
    m_texture->retain();
}

SpriteFrame::~SpriteFrame() {
    m_texture->release();
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame(texture, rect, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    // Needed here as well, since the size is read before the other overload can check.
    if (!texture) return nullptr;
    const Size size = texture->contentSize();
    return create(texture, Rect(Vec2(), size), Vec2(), size);
}

}  // namespace eng
