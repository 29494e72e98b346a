// A line (or box) of TrueType text. The glyphs are rendered white into a region of the shared text
// atlas (or, when it has no room, into a texture of their own) and tinted by the node's colour and
// opacity, so that labels batch with each other. The glyphs are rendered when the label is next drawn
// after its text changed (or when the window's pixel scale changes), so a label that changes every
// race tick but is never drawn, as in a headless race, costs only its layout; the old region is freed
// as soon as the text changes, so a label updated every frame takes no more room. Glyphs are rendered at the
// output's pixel size, so text stays sharp in a window of any size; sizes and line breaks are in design units
// and do not depend on it. With zero dimensions the label is as large as its text; a fixed width wraps the
// text at word boundaries, a fixed height cuts off what does not fit. A missing font logs one line and leaves
// the label empty.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/ShelfPacker.h"

namespace eng {

class Texture;
class TextAtlas;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // `fontFile` is a content name ("fonts/x.ttf"); `size` is in points (rounded to whole points).
    static Label* create(const std::string& text, const std::string& fontFile, float size);
    // `dimensions`: a zero width or height fits the text in that direction.
    static Label* create(const std::string& text, const std::string& fontFile, float size,
                         const Size& dimensions, TextHAlignment hAlign,
                         TextVAlignment vAlign = TextVAlignment::Top);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    float getFontSize() const { return m_fontSize; }
    const std::string& getFontFile() const { return m_fontFile; }
    const Size& getDimensions() const { return m_dimensions; }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    // Size of the rendered text itself (it may be smaller or larger than a fixed box).
    Size getTextSize() const { return m_textSize; }
    // The texture holding the glyphs at the output's pixel size: the shared text atlas, or the label's
    // own; null for empty text or a missing font. Glyphs not rendered yet are rendered first, at the
    // current renderer's scale.
    Texture* getTexture();
    // The part of getTexture() that holds the glyphs, in texture pixels (origin at the top-left, y down).
    Rect getTextureRect();

    // A copy of the glyphs drawn under the text, `offset` design units away in `colour` (its alpha
    // times the label's opacity), so that the text reads over any background; the same texture, so
    // the same batch, and no second rendering of the glyphs. A zero alpha draws none.
    void setShadow(Vec2 offset, Color4B colour);

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    // Closes the fonts every label shares; the hosts call it before shutting the font library down.
    static void releaseFonts();

private:
    Label(const std::string& fontFile, float size, const Size& dimensions, TextHAlignment hAlign,
          TextVAlignment vAlign);
    // Lays the text out (line breaks, size) and frees the glyphs of the old text; they are rendered
    // when next needed.
    void layOutText();
    // Whether `text` has the layout of the text shown without measuring it again: one line of a
    // fixed-width font in which only digits changed (a clock), which shaping would only measure the same.
    bool takesTheSameRoom(const std::string& text) const;
    // The text as the font can draw it: characters it has no glyph for become a stand-in.
    std::string drawableText() const;
    // Renders the laid-out lines at `pixelScale` output pixels per design unit.
    void renderTexture(float pixelScale);
    // Renders the glyphs if the text changed since they were last rendered.
    void renderIfStale(float pixelScale);
    // The scale glyphs are rendered at outside a draw: the current renderer's, 1 without one.
    static float currentPixelScale();
    // Frees the rendered glyphs: the atlas region, or the texture of the label's own.
    void releaseGlyphs();
    Vec2 textOriginInBox() const;

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize;
    Size m_dimensions;
    TextHAlignment m_hAlign;
    TextVAlignment m_vAlign;
    std::string m_lines;           // m_text with the line breaks of a fixed width put in
    Texture* m_texture = nullptr;  // retained; null for empty text or a missing font
    Vec2 m_shadowOffset;
    Color4B m_shadowColour{0, 0, 0, 0};
    TextAtlas* m_atlas = nullptr;   // retained while the glyphs are in its region m_region
    PackedRect m_region;            // of m_texture
    float m_renderScale = 1.f;      // output pixels per design unit m_texture was rendered for
    bool m_glyphsStale = false;     // the laid-out text has not been rendered yet
    bool m_fixedWidthLine = false;  // laid out as one line of a fixed-width font
    Size m_textSize;                // design units
};

}  // namespace eng
