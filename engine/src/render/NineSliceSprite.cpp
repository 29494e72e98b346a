// Nine-slice images: three columns and three rows cut from the frame, the caps shrunk only when the
// drawn size is smaller than both caps together.
#include "engine/NineSliceSprite.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace eng {

namespace {

// Edges of the three bands along one axis: source (in the image) and destination (in the node).
struct Bands {
    float source[4];
    float destination[4];
};

// Cuts one axis into cap, centre and cap. An image length of 30 with capStart 10 and capLength 10,
// drawn at 100, gives source edges 0, 10, 20, 30 and destination edges 0, 10, 90, 100: the caps
// keep their size and the centre stretches from 10 to 80.
Bands splitAxis(float imageLength, float capStart, float capLength, float drawnLength) {
    float before = std::clamp(capStart, 0.f, imageLength);
    // The far cap gets at most what the near one leaves, so the centre is never negative even when
    // the insets reach outside the image.
    float after = std::clamp(imageLength - capStart - capLength, 0.f, imageLength - before);
    const float centre = imageLength - before - after;
    // The source edges are fixed before any shrinking, so a small sprite squeezes whole caps
    // instead of cropping them. Drawn at 10, the caps of 10 and 10 are halved to 5 each, and the
    // destination edges become 0, 5, 5, 10.
    Bands bands{{0.f, before, before + centre, imageLength}, {}};
    if (before + after > drawnLength && before + after > 0) {
        const float shrink = drawnLength / (before + after);
        before *= shrink;
        after *= shrink;
    }
    bands.destination[0] = 0.f;
    bands.destination[1] = before;
    // After shrinking, rounding could put this edge slightly before the near cap's end; the
    // maximum keeps the edges in order.
    bands.destination[2] = std::max(before, drawnLength - after);
    bands.destination[3] = std::max(before, drawnLength - after) + after;
    return bands;
}

}  // namespace

NineSliceSprite::NineSliceSprite(SpriteFrame* frame, const Rect& capInsets) : m_frame(frame) {
    m_anchorPoint = Vec2(0.5f, 0.5f);
    // A null frame is accepted: draw() and the destructor both test for it.
    if (!m_frame) return;
    m_frame->retain();
    const Size image = m_frame->rect().size;
    // Insets without a positive width and height mean equal thirds: a 30 by 60 image gets a centre
    // of 10 by 20 starting at (10, 20).
    m_capInsets = capInsets.size.width > 0 && capInsets.size.height > 0
                      ? capInsets
                      : Rect(image.width / 3, image.height / 3, image.width / 3, image.height / 3);
    m_contentSize = image;
}

NineSliceSprite::~NineSliceSprite() {
    if (m_frame) m_frame->release();
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrame::create(TextureCache::addImage(file)), capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name), capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new NineSliceSprite(frame, capInsets);
    sprite->autorelease();
    return sprite;
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (!m_frame || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    const Rect& region = m_frame->rect();
    const Bands columns =
        splitAxis(region.size.width, m_capInsets.origin.x, m_capInsets.size.width, m_contentSize.width);
    // Rows run top-down in the image and bottom-up in the node: row 0 is the image's top band.
    const Bands rows =
        splitAxis(region.size.height, m_capInsets.origin.y, m_capInsets.size.height, m_contentSize.height);
    const Color4B color{m_color.r, m_color.g, m_color.b, getDisplayedOpacity()};
    for (int row = 0; row < 3; ++row) {
        // Flips the row to bottom-up: at a height of 100, a top band with edges 0 and 10 spans 100
        // down to 90.
        const float top = m_contentSize.height - rows.destination[row];
        const float bottom = m_contentSize.height - rows.destination[row + 1];
        for (int column = 0; column < 3; ++column) {
            const float left = columns.destination[column];
            const float right = columns.destination[column + 1];
            // Bands with no extent are skipped, such as the centre once the caps fill the drawn
            // size.
            if (right <= left || top <= bottom) continue;
            // The bands are measured from the frame's own corner, so its origin in the texture is
            // added.
            const Rect source(region.origin.x + columns.source[column], region.origin.y + rows.source[row],
                              columns.source[column + 1] - columns.source[column],
                              rows.source[row + 1] - rows.source[row]);
            // drawQuad() expects this order: lower left, lower right, upper left, upper right.
            const Vec2 corners[4] = {worldTransform.apply({left, bottom}),
                                     worldTransform.apply({right, bottom}), worldTransform.apply({left, top}),
                                     worldTransform.apply({right, top})};
            renderer.drawQuad(m_frame->texture(), corners, source, color);
        }
    }
}

}  // namespace eng
