// A single-line text field: a nine-slice background, the text (or a placeholder while empty) in a
// TrueType font, and a blinking caret while editing. Editing begins on beginEditing() or on a tap
// inside the box; it starts the platform's text input (the on-screen keyboard on phones), and typed
// text arrives through TextInput. One box edits at a time: beginning another ends the first.
// The maximum length counts characters (code points), not bytes: "Zoë" is 3. Typed text is UTF-8;
// invalid bytes and control characters are dropped. The delegate hears of every change made by typing
// (not of setText), in the order: editing began, text changed..., return pressed, editing ended.
// Depends on Label, NineSliceSprite, ColorLayer, the touch dispatcher, the scheduler and SDL's text input.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Touch.h"

namespace eng {

class ColorLayer;
class Label;
class NineSliceSprite;
class TextBox;

// Notices of a text box; the delegate is not owned and must outlive its box or unset itself.
class TextBoxDelegate {
public:
    virtual ~TextBoxDelegate() = default;
    virtual void textBoxEditingBegan(TextBox* box) = 0;
    virtual void textBoxEditingEnded(TextBox* box) = 0;
    virtual void textBoxTextChanged(TextBox* box, const std::string& text) = 0;
    virtual void textBoxReturnPressed(TextBox* box) = 0;
};

class TextBox : public Node, public TouchHandler {
public:
    // MultiLine keeps line breaks in typed text, and a Default return key types one.
    enum class InputMode { SingleLine, MultiLine };
    // Which letters an on-screen keyboard should offer as capitals: the first of each word, of each
    // sentence, or all. A suggestion to the keyboard only: the box keeps the text as it was typed.
    enum class Capitalisation { None, Words, Sentences, AllCharacters };
    // Done finishes editing and hides the keyboard; Default does too in a single-line box.
    enum class ReturnKey { Default, Done };

    // `background` (an image file for a nine-slice sprite) is stretched to `size`. Anchored at its centre.
    // A missing background logs a line and leaves the box without one.
    static TextBox* create(const Size& size, const std::string& background);
    bool init(const Size& size, const std::string& background);
    ~TextBox() override;

    // Replaces the text without notices, cut to the maximum length.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return m_placeholder; }
    // `fontFile` is a content name ("fonts/x.ttf"); `size` in points.
    void setFont(const std::string& fontFile, float size);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    // At most `characters` characters; 0 means no limit. A shorter limit cuts the current text.
    void setMaxLength(int characters);
    int getMaxLength() const { return m_maxLength; }
    void setInputMode(InputMode mode) { m_inputMode = mode; }
    InputMode getInputMode() const { return m_inputMode; }
    void setCapitalisation(Capitalisation capitalisation) { m_capitalisation = capitalisation; }
    Capitalisation getCapitalisation() const { return m_capitalisation; }
    void setReturnKey(ReturnKey key) { m_returnKey = key; }
    ReturnKey getReturnKey() const { return m_returnKey; }
    void setDelegate(TextBoxDelegate* delegate) { m_delegate = delegate; }
    TextBoxDelegate* getDelegate() const { return m_delegate; }
    // Touch priority used while the box is on the stage (default 0).
    void setTouchPriority(int priority) { m_touchPriority = priority; }

    void beginEditing();
    void endEditing();
    bool isEditing() const;
    // What the box shows: the text or, while empty, the placeholder.
    const std::string& getDisplayedText() const { return m_displayed; }
    bool isCaretVisible() const;

    // Typing, as routed by TextInput while this box edits; ignored otherwise.
    void insertText(const std::string& utf8);
    void deleteBackward();
    void pressReturn();

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    // A cancelled touch is no tap.
    void touchCancelled(Touch*) override {}

private:
    TextBox();
    void makeLabel();
    bool containsWorldPoint(Vec2 point) const;
    // Appends the acceptable characters of `utf8` up to the maximum length, as they are; whether
    // anything was added.
    bool appendAccepted(const std::string& utf8);
    bool accepts(char32_t code) const;
    void refreshDisplay();
    // The longest end of `text`, in whole characters, that is at most `room` wide in the box's font.
    std::string endThatFits(const std::string& text, float room) const;
    void blinkCaret(float dt);
    void notifyTextChanged();
    void startPlatformInput() const;
    void stopPlatformInput() const;

    std::string m_text;
    std::string m_placeholder;
    std::string m_displayed;
    std::string m_fontFile = "fonts/DejaVuSansMono.ttf";
    float m_fontSize = 24.f;
    Color3B m_fontColor{0, 0, 0};
    Color3B m_placeholderColor{160, 160, 160};
    int m_maxLength = 0;
    InputMode m_inputMode = InputMode::SingleLine;
    Capitalisation m_capitalisation = Capitalisation::None;
    ReturnKey m_returnKey = ReturnKey::Default;
    TextBoxDelegate* m_delegate = nullptr;
    int m_touchPriority = 0;

    NineSliceSprite* m_background = nullptr;  // children; the tree keeps them alive
    Label* m_label = nullptr;
    ColorLayer* m_caret = nullptr;
};

}  // namespace eng
