// Sprites: a frame placed inside the content box (trimmed frames keep their place) and drawn as one quad.
#include "engine/Sprite.h"

#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace eng {

// Shows a sprite frame, or a rectangle of its texture, as a single textured quad. Setting a frame
// or a rectangle works out the texture coordinates, the quad's place in the content box and the
// content size once, and draw() only reuses them. The sprite holds a reference to its frame, and
// through it reaches the texture. With no frame it has no texture and draws nothing.
Sprite::Sprite() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() {
    if (m_frame) m_frame->release();
}

Sprite* Sprite::createEmpty() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    return createWithSpriteFrame(SpriteFrame::create(TextureCache::addImage(file)));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = createEmpty();
    sprite->setSpriteFrame(frame);
    return sprite;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Setting the frame already held changes nothing, so a rectangle chosen with setTextureRect()
    // stays in force.
    if (frame == m_frame) return;
    // The new frame is retained before the old one is released, in case the old one holds the last
    // reference to something the new one needs.
    if (frame) frame->retain();
    if (m_frame) m_frame->release();
    m_frame = frame;
    if (!frame) {
        m_textureRect = Rect();
        m_texCoords = TexCoords();
        m_quadOrigin = Vec2();
        setContentSize(Size());
        return;
    }
    m_textureRect = frame->rect();
    m_texCoords = Renderer::texCoords(frame->texture(), m_textureRect);
    const Size& original = frame->originalSize();
    // The offset is measured between the centres of the trimmed and the original image. A 60 by 40
    // rectangle from a 100 by 80 original with offset (5, -10) starts at (25, 10).
    m_quadOrigin = Vec2((original.width - m_textureRect.size.width) / 2 + frame->offset().x,
                        (original.height - m_textureRect.size.height) / 2 + frame->offset().y);
    setContentSize(original);
}

void Sprite::setSpriteFrame(const std::string& name) {
    // When the lookup gives null, the sprite keeps the frame it has.
    if (SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name)) setSpriteFrame(frame);
}

void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    m_texCoords = Renderer::texCoords(getTexture(), rect);
    // The rectangle now fills the whole content box, so the frame's trimming no longer counts.
    m_quadOrigin = Vec2();
    setContentSize(rect.size);
}

Texture* Sprite::getTexture() const {
    return m_frame ? m_frame->texture() : nullptr;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    Texture* texture = getTexture();
    if (!texture) return;
    const float width = m_textureRect.size.width;
    const float height = m_textureRect.size.height;
    // A flipped sprite mirrors the region's place in the content box as well as its pixels.
    const float left = m_flipX ? m_contentSize.width - m_quadOrigin.x - width : m_quadOrigin.x;
    const float bottom = m_flipY ? m_contentSize.height - m_quadOrigin.y - height : m_quadOrigin.y;
    const float right = left + width;
    const float top = bottom + height;
    // Swapping the ends mirrors the pixels, because drawQuad() ties texture coordinates to corner
    // order. With a content width of 100, a quad origin of 25 and a width of 60, a flipped sprite
    // spans 15 to 75, and x0 is 75.
    const float x0 = m_flipX ? right : left;
    const float x1 = m_flipX ? left : right;
    const float y0 = m_flipY ? top : bottom;
    const float y1 = m_flipY ? bottom : top;
    const Vec2 corners[4] = {worldTransform.apply({x0, y0}), worldTransform.apply({x1, y0}),
                             worldTransform.apply({x0, y1}), worldTransform.apply({x1, y1})};
    const Color4B color{m_color.r, m_color.g, m_color.b, getDisplayedOpacity()};
    renderer.drawQuad(texture, corners, m_texCoords, color, m_blendMode);
}

}  // namespace eng
