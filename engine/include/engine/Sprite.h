// A node that shows one sprite frame (or a region of a texture) as a single quad of the batch.
// The anchor point is the centre by default; the content size is the frame's untrimmed size.
// A sprite made from a missing file or frame name logs a line and shows nothing (never null).
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace eng {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // The whole image of a content file.
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    // Shows another frame; the content size becomes that frame's untrimmed size. Null shows nothing.
    void setSpriteFrame(SpriteFrame* frame);
    // Looks the frame up in the sprite-frame cache; a missing name logs a line and keeps the current frame.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* displayFrame() const { return m_frame; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return m_frame == frame; }
    // Shows another region (texture pixels, top-left origin, y down) of the current texture, untrimmed;
    // the content size becomes the region's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_textureRect; }
    Texture* getTexture() const;

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBlendMode(BlendMode mode) { m_blendMode = mode; }
    BlendMode getBlendMode() const { return m_blendMode; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    Sprite();

private:
    static Sprite* createEmpty();

    SpriteFrame* m_frame = nullptr;  // retained
    Rect m_textureRect;
    TexCoords m_texCoords;  // of m_textureRect, worked out when it is set
    Vec2 m_quadOrigin;      // lower-left corner of the drawn region inside the content box
    bool m_flipX = false;
    bool m_flipY = false;
    BlendMode m_blendMode = BlendMode::Normal;
};

}  // namespace eng
