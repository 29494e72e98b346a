// Labels: SDL_ttf renders the whole text (wrapped and aligned) into one white image per change.
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "render/FontCache.h"

namespace eng {

namespace {

int wrappedAlignment(TextHAlignment align) {
    switch (align) {
    case TextHAlignment::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextHAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

Label::Label(const std::string& fontFile, float size, const Size& dimensions, TextHAlignment hAlign,
             TextVAlignment vAlign)
    : m_fontFile(fontFile), m_fontSize(size), m_dimensions(dimensions), m_hAlign(hAlign), m_vAlign(vAlign) {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Label::~Label() {
    if (m_texture)
        m_texture->release();
}

Label* Label::create(const std::string& text, const std::string& fontFile, float size) {
    return create(text, fontFile, size, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float size, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label(fontFile, size, dimensions, hAlign, vAlign);
    label->m_text = text;
    label->renderText();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    renderText();
}

void Label::renderText() {
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
    m_textSize = Size();
    TTF_Font* font = FontCache::font(m_fontFile, m_fontSize);
    if (font) {
        m_textSize.height = float(TTF_FontLineSkip(font));
        if (!m_text.empty()) {
            TTF_SetFontWrappedAlign(font, wrappedAlignment(m_hAlign));
            const Uint32 wrapWidth = m_dimensions.width > 0 ? Uint32(m_dimensions.width) : 0;
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, m_text.c_str(),
                                                                  SDL_Color{255, 255, 255, 255}, wrapWidth);
            if (surface) {
                m_texture = Texture::createFromSurface(surface, "label: " + m_text);
                if (m_texture) {
                    m_texture->retain();
                    m_textSize = m_texture->contentSize();
                }
                SDL_FreeSurface(surface);
            } else {
                log("Label \"%s\" cannot be rendered: %s", m_text.c_str(), TTF_GetError());
            }
        }
    }
    setContentSize(Size(m_dimensions.width > 0 ? m_dimensions.width : m_textSize.width,
                        m_dimensions.height > 0 ? m_dimensions.height : m_textSize.height));
}

Vec2 Label::textOriginInBox() const {
    const Size& box = m_contentSize;
    float x = 0.f;
    if (m_hAlign == TextHAlignment::Center)
        x = (box.width - m_textSize.width) / 2;
    if (m_hAlign == TextHAlignment::Right)
        x = box.width - m_textSize.width;
    float y = box.height - m_textSize.height;
    if (m_vAlign == TextVAlignment::Center)
        y = (box.height - m_textSize.height) / 2;
    if (m_vAlign == TextVAlignment::Bottom)
        y = 0.f;
    return {x, y};
}

void Label::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (!m_texture)
        return;
    // The text image, placed in the content box and cut to it.
    const Vec2 origin = textOriginInBox();
    const float left = std::max(origin.x, 0.f);
    const float right = std::min(origin.x + m_textSize.width, m_contentSize.width);
    const float bottom = std::max(origin.y, 0.f);
    const float top = std::min(origin.y + m_textSize.height, m_contentSize.height);
    if (right <= left || top <= bottom)
        return;
    const Rect texRect(left - origin.x, origin.y + m_textSize.height - top, right - left, top - bottom);
    const Vec2 corners[4] = {worldTransform.apply({left, bottom}), worldTransform.apply({right, bottom}),
                             worldTransform.apply({left, top}), worldTransform.apply({right, top})};
    renderer.drawQuad(m_texture, corners, texRect,
                      Color4B{m_color.r, m_color.g, m_color.b, getDisplayedOpacity()});
}

void Label::releaseFonts() {
    FontCache::closeAll();
}

} // namespace eng
