// Labels: the text is wrapped with design-size metrics, then SDL_ttf renders its lines (aligned) into
// one white image at the output's pixel size, which goes into the shared text atlas.
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextAtlas.h"
#include "engine/Texture.h"
#include "render/FontCache.h"
#include "render/GlyphFallback.h"
#include "render/TextLayout.h"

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

}  // namespace

Label::Label(const std::string& fontFile, float size, const Size& dimensions, TextHAlignment hAlign,
             TextVAlignment vAlign)
    : m_fontFile(fontFile), m_fontSize(size), m_dimensions(dimensions), m_hAlign(hAlign), m_vAlign(vAlign) {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Label::~Label() {
    releaseGlyphs();
}

Label* Label::create(const std::string& text, const std::string& fontFile, float size) {
    return create(text, fontFile, size, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float size, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label(fontFile, size, dimensions, hAlign, vAlign);
    // Set directly, not through setString(), which would return early for an empty text and leave
    // the label without a layout.
    label->m_text = text;
    label->layOutText();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    const bool sameRoom = takesTheSameRoom(text);
    m_text = text;
    if (!sameRoom) {
        layOutText();
        return;
    }
    // A running clock: the layout stands, only the glyphs are rendered anew.
    m_lines = drawableText();
    releaseGlyphs();
    m_glyphsStale = true;
}

bool Label::takesTheSameRoom(const std::string& text) const {
    if (!m_fixedWidthLine || text.size() != m_text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digits = std::isdigit(static_cast<unsigned char>(text[i])) &&
                            std::isdigit(static_cast<unsigned char>(m_text[i]));
        if (text[i] != m_text[i] && !digits) return false;
    }
    return true;
}

void Label::layOutText() {
    m_textSize = Size();
    m_lines = drawableText();
    TTF_Font* layoutFont = FontCache::font(m_fontFile, m_fontSize);
    m_fixedWidthLine = layoutFont && m_dimensions.width <= 0 && TTF_FontFaceIsFixedWidth(layoutFont);
    if (layoutFont) {
        if (m_dimensions.width > 0) m_lines = TextLayout::wrap(layoutFont, m_lines, m_dimensions.width);
        m_textSize = TextLayout::measure(layoutFont, m_lines);
    }
    // Freed at once, so that text of the same size rendered anew lands in the region it leaves.
    releaseGlyphs();
    m_glyphsStale = true;
    setContentSize(Size(m_dimensions.width > 0 ? m_dimensions.width : m_textSize.width,
                        m_dimensions.height > 0 ? m_dimensions.height : m_textSize.height));
}

std::string Label::drawableText() const {
    TTF_Font* font = FontCache::font(m_fontFile, m_fontSize);
    return font ? GlyphFallback::drawable(font, m_text) : m_text;
}

// The region goes back before the reference that keeps its atlas alive is dropped. Clearing both
// pointers makes repeated calls harmless, which matters because layout, rendering and the
// destructor all come through here.
void Label::releaseGlyphs() {
    if (m_atlas) {
        m_atlas->remove(m_region);
        m_atlas->release();
        m_atlas = nullptr;
    }
    if (m_texture) m_texture->release();
    m_texture = nullptr;
}

float Label::currentPixelScale() {
    const Renderer* renderer = Renderer::current();
    return renderer ? renderer->pixelScale() : 1.f;
}

void Label::renderIfStale(float pixelScale) {
    if (m_glyphsStale) renderTexture(pixelScale);
}

// The result is null when the text is empty or could not be rendered.
Texture* Label::getTexture() {
    renderIfStale(currentPixelScale());
    return m_texture;
}

Rect Label::getTextureRect() {
    // Must come first: until the stale glyphs are rendered, m_region still describes the previous
    // image.
    renderIfStale(currentPixelScale());
    return Rect(float(m_region.x), float(m_region.y), float(m_region.width), float(m_region.height));
}

void Label::renderTexture(float pixelScale) {
    releaseGlyphs();
    m_region = PackedRect();
    m_renderScale = pixelScale;
    // Cleared before the early returns, so a text that fails to render is not tried again on every
    // draw, but only after a new layout.
    m_glyphsStale = false;
    // The font cache rounds to whole points, so size 15 at scale 1.25 opens 19 and not 18.75. The
    // image can therefore differ slightly from the text size times the scale, which is why draw()
    // maps by the real region size.
    TTF_Font* font = FontCache::font(m_fontFile, m_fontSize * pixelScale);
    if (!font || m_text.empty()) return;
    // The font is shared between labels, so the alignment another one left in it has to be
    // replaced each time.
    TTF_SetFontWrappedAlign(font, wrappedAlignment(m_hAlign));
    // The lines are already broken: SDL_ttf only breaks at the line breaks (wrap length 0).
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, TextLayout::forRendering(m_lines).c_str(),
                                                          SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        logError(LogCategory::Engine, "Label \"%s\" cannot be rendered: %s", m_text.c_str(), TTF_GetError());
        return;
    }
    TextAtlas* atlas = TextAtlas::shared();
    const std::optional<PackedRect> region = atlas ? atlas->place(surface) : std::nullopt;
    if (region) {
        m_atlas = atlas;
        // Keeps the atlas alive while a region in it is in use, so that the region can be given
        // back to the same atlas.
        m_atlas->retain();
        m_texture = atlas->texture();
        m_region = *region;
    } else {
        m_texture = Texture::createFromSurface(surface, "label: " + m_text);
        m_region = PackedRect{0, 0, surface->w, surface->h};
    }
    // Taken for both kinds of texture, since releaseGlyphs() drops one reference without asking
    // where it came from.
    if (m_texture) m_texture->retain();
    SDL_FreeSurface(surface);
}

// The bottom left corner of the text, with y pointing up. It goes negative when the text is larger
// than the box: 120 units centred in 100 start at -10, and draw() cuts off what sticks out.
Vec2 Label::textOriginInBox() const {
    const Size& box = m_contentSize;
    float x = 0.f;
    if (m_hAlign == TextHAlignment::Center) x = (box.width - m_textSize.width) / 2;
    if (m_hAlign == TextHAlignment::Right) x = box.width - m_textSize.width;
    float y = box.height - m_textSize.height;
    if (m_vAlign == TextVAlignment::Center) y = (box.height - m_textSize.height) / 2;
    if (m_vAlign == TextVAlignment::Bottom) y = 0.f;
    return {x, y};
}

void Label::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    // After a window resize the glyphs are rendered again at the new pixel size (the layout stays).
    constexpr float kScaleChange = 0.01f;
    constexpr float kSmallestScale = 0.1f;
    const float scale = renderer.pixelScale();
    const bool usableScale = scale >= kSmallestScale;
    renderIfStale(usableScale ? scale : currentPixelScale());
    if (m_texture && usableScale && std::abs(scale - m_renderScale) > kScaleChange * m_renderScale)
        renderTexture(scale);
    if (!m_texture) return;
    // The text image, placed in the content box and cut to it.
    const Vec2 origin = textOriginInBox();
    const float left = std::max(origin.x, 0.f);
    const float right = std::min(origin.x + m_textSize.width, m_contentSize.width);
    const float bottom = std::max(origin.y, 0.f);
    const float top = std::min(origin.y + m_textSize.height, m_contentSize.height);
    if (right <= left || top <= bottom) return;
    // The region holds the text at its rendering scale; the box cuts texels off its sides. Text that is
    // not cut shows the region exactly, wherever it lies in the atlas: its size worked out through the
    // scale came a rounding step short or over, which SDL's software renderer truncates to a row less.
    const float u = float(m_region.width) / m_textSize.width;
    const float v = float(m_region.height) / m_textSize.height;
    const float cutLeft = (left - origin.x) * u;
    const float cutRight = (origin.x + m_textSize.width - right) * u;
    const float cutTop = (origin.y + m_textSize.height - top) * v;
    const float cutBottom = (bottom - origin.y) * v;
    const Rect texRect(float(m_region.x) + cutLeft, float(m_region.y) + cutTop,
                       float(m_region.width) - cutLeft - cutRight,
                       float(m_region.height) - cutTop - cutBottom);
    const uint8_t opacity = getDisplayedOpacity();
    if (m_shadowColour.a > 0) {
        const Vec2 o = m_shadowOffset;
        const Vec2 shadow[4] = {worldTransform.apply({left + o.x, bottom + o.y}),
                                worldTransform.apply({right + o.x, bottom + o.y}),
                                worldTransform.apply({left + o.x, top + o.y}),
                                worldTransform.apply({right + o.x, top + o.y})};
        renderer.drawQuad(m_texture, shadow, texRect,
                          Color4B{m_shadowColour.r, m_shadowColour.g, m_shadowColour.b,
                                  static_cast<uint8_t>(m_shadowColour.a * opacity / 255)});
    }
    const Vec2 corners[4] = {worldTransform.apply({left, bottom}), worldTransform.apply({right, bottom}),
                             worldTransform.apply({left, top}), worldTransform.apply({right, top})};
    renderer.drawQuad(m_texture, corners, texRect, Color4B{m_color.r, m_color.g, m_color.b, opacity});
}

void Label::setShadow(Vec2 offset, Color4B colour) {
    m_shadowOffset = offset;
    m_shadowColour = colour;
}

// Labels store a file name and a size, not a font, so existing ones open what they need again when
// next laid out or rendered.
void Label::releaseFonts() {
    FontCache::closeAll();
}

}  // namespace eng
