// An image stretched to any size without stretching its border: the corners keep their size, the
// edges stretch along one axis and the centre along both. Drawn as nine quads of one batch.
// The content size is the drawn size (the image's own size until set); the anchor is the centre.
#pragma once

#include <string>

#include "engine/Node.h"

namespace eng {

class SpriteFrame;

class NineSliceSprite : public Node {
public:
    // `capInsets` is the stretchable centre of the image, in image pixels from its top-left corner,
    // y down; a zero rectangle takes the middle third in each direction. A missing image logs a line
    // and gives a node that draws nothing.
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets = Rect());
    ~NineSliceSprite() override;

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return m_contentSize; }
    const Rect& getCapInsets() const { return m_capInsets; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

private:
    NineSliceSprite(SpriteFrame* frame, const Rect& capInsets);

    SpriteFrame* m_frame;  // retained; null draws nothing
    Rect m_capInsets;
};

}  // namespace eng
