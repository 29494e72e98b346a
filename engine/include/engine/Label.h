// A line (or box) of TrueType text. The glyphs are rendered white into one texture and tinted by the
// node's colour and opacity. The text is rendered again only when it changes, and the old texture is
// freed at once, so a label updated every frame keeps one texture alive.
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

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    // Closes the fonts every label shares; the hosts call it before shutting the font library down.
    static void releaseFonts();

  private:
    Label(const std::string& fontFile, float size, const Size& dimensions, TextHAlignment hAlign,
          TextVAlignment vAlign);
    void renderText();
    Vec2 textOriginInBox() const;

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize;
    Size m_dimensions;
    TextHAlignment m_hAlign;
    TextVAlignment m_vAlign;
    Texture* m_texture = nullptr; // retained; null for empty text or a missing font
    Size m_textSize;
};

} // namespace eng
