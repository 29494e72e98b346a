// A line (or box) of TrueType text. The glyphs are rendered white into one texture and tinted by the
// node's colour and opacity. The text is rendered again only when it changes (or when the window's
// pixel scale changes), and the old texture is freed at once, so a label updated every frame keeps
// one texture alive. Glyphs are rendered at the output's pixel size, so text stays sharp in a window
// of any size; sizes and line breaks are in design units and do not depend on it.
// With zero dimensions the label is as large as its text; a fixed width wraps the text at word
// boundaries, a fixed height cuts off what does not fit. A missing font logs one line and leaves the
// label empty.
#pragma once

#include <string>

#include "engine/Node.h"

namespace eng {

class Texture;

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
    // The glyphs at the output's pixel size; null for empty text or a missing font.
    Texture* getTexture() const { return m_texture; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    // Closes the fonts every label shares; the hosts call it before shutting the font library down.
    static void releaseFonts();

private:
    Label(const std::string& fontFile, float size, const Size& dimensions, TextHAlignment hAlign,
          TextVAlignment vAlign);
    // Lays the text out (line breaks, size) and renders it for the current renderer's scale.
    void renderText();
    // Renders the laid-out lines at `pixelScale` output pixels per design unit.
    void renderTexture(float pixelScale);
    Vec2 textOriginInBox() const;

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize;
    Size m_dimensions;
    TextHAlignment m_hAlign;
    TextVAlignment m_vAlign;
    std::string m_lines;           // m_text with the line breaks of a fixed width put in
    Texture* m_texture = nullptr;  // retained; null for empty text or a missing font
    float m_renderScale = 1.f;     // output pixels per design unit m_texture was rendered for
    Size m_textSize;               // design units
};

}  // namespace eng
