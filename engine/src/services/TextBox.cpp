/*
 * Runs an editable text field built from three children: a nine-slice background, a label above it
 * and a caret on top. A touch released inside the box makes it the one active box in TextInput,
 * which then hands it typed text, deletions and Return. Typed text and setText both pass one
 * filter into m_text, and refreshDisplay derives what the label shows and where the caret stands.
 * The delegate hears of typed changes, Return and the start and end of editing. init must run
 * before the other methods, as it makes the background and the caret.
 */
#include "engine/TextBox.h"

#include <SDL.h>

#include <algorithm>

#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextInput.h"
#include "render/FontCache.h"
#include "render/TextLayout.h"
#include "services/Utf8.h"

namespace eng {
namespace {

// Space left of the text; counted twice when working out how much text fits.
constexpr float kPadding = 12.f;
constexpr float kCaretWidth = 3.f;
constexpr float kCaretBlinkSeconds = 0.5f;

}  // namespace

TextBox* TextBox::create(const Size& size, const std::string& background) {
    return createAndInit(new TextBox(), size, background);
}

TextBox::TextBox() = default;

TextBox::~TextBox() {
    // No notices from a dying box: its delegate may be going away with it.
    if (isEditing()) {
        TextInput::setActiveBox(nullptr);
        stopPlatformInput();
    }
    // TextInput keeps plain pointers, so the box leaves its list here too; after onExit has
    // already done so, this finds nothing to erase.
    TextInput::boxLeft(this);
    TouchDispatcher::instance().removeHandler(this);
}

bool TextBox::init(const Size& size, const std::string& background) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_background = NineSliceSprite::create(background);
    m_background->setAnchorPoint(Vec2(0.f, 0.f));
    addChild(m_background, 0);
    m_caret = ColorLayer::create(Color4B{m_fontColor.r, m_fontColor.g, m_fontColor.b, 255}, kCaretWidth,
                                 m_fontSize);
    m_caret->setVisible(false);
    addChild(m_caret, 2);
    // Comes last because it places the background and refreshes the caret, so both must exist by
    // now.
    setContentSize(size);
    return true;
}

// The new label starts empty, so the caller has to run refreshDisplay afterwards to fill and
// colour it.
void TextBox::makeLabel() {
    if (m_label) removeChild(m_label);
    m_label = Label::create("", m_fontFile, m_fontSize);
    m_label->setAnchorPoint(Vec2(0.f, 0.5f));
    m_label->setPosition(kPadding, getContentSize().height / 2);
    addChild(m_label, 1);
}

void TextBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Before init there is nothing to lay out, and only the size is kept.
    if (!m_background) return;
    m_background->setPreferredSize(size);
    m_background->setPosition(0.f, 0.f);
    if (m_label) m_label->setPosition(kPadding, size.height / 2);
    refreshDisplay();
}

// Takes the text through the same filter and length limit as typing, but works without editing and
// does not tell the delegate.
void TextBox::setText(const std::string& text) {
    m_text.clear();
    appendAccepted(text);
    refreshDisplay();
}

void TextBox::setPlaceholder(const std::string& text) {
    m_placeholder = text;
    refreshDisplay();
}

void TextBox::setFont(const std::string& fontFile, float size) {
    m_fontFile = fontFile;
    m_fontSize = size;
    if (m_label) makeLabel();
    refreshDisplay();
}

void TextBox::setFontColor(const Color3B& color) {
    m_fontColor = color;
    m_caret->setColor(color);
    refreshDisplay();
}

void TextBox::setPlaceholderFontColor(const Color3B& color) {
    m_placeholderColor = color;
    refreshDisplay();
}

void TextBox::setMaxLength(int characters) {
    // Zero, which negative values become too, means no limit. With 3, a box holding "abcde" is cut
    // to "abc".
    m_maxLength = std::max(0, characters);
    // A copy is needed: setText clears m_text before reading its argument, so passing m_text
    // itself would lose the text.
    const std::string previous = m_text;
    setText(previous);
}

bool TextBox::isEditing() const {
    return TextInput::activeBox() == this;
}

bool TextBox::isCaretVisible() const {
    return m_caret->isVisible();
}

void TextBox::beginEditing() {
    if (isEditing()) return;
    // The other box ends first; otherwise its stopPlatformInput would switch off the input just
    // started for this one.
    if (TextBox* other = TextInput::activeBox()) other->endEditing();
    TextInput::setActiveBox(this);
    startPlatformInput();
    m_caret->setVisible(true);
    schedule(&TextBox::blinkCaret, kCaretBlinkSeconds);
    if (m_delegate) m_delegate->textBoxEditingBegan(this);
}

void TextBox::endEditing() {
    if (!isEditing()) return;
    // Cleared before the delegate is told, so isEditing is already false in the notice and a
    // nested endEditing returns at once.
    TextInput::setActiveBox(nullptr);
    stopPlatformInput();
    unschedule(&TextBox::blinkCaret);
    m_caret->setVisible(false);
    if (m_delegate) m_delegate->textBoxEditingEnded(this);
}

void TextBox::insertText(const std::string& utf8) {
    if (!isEditing()) return;
    if (appendAccepted(utf8)) {
        refreshDisplay();
        notifyTextChanged();
    }
}

void TextBox::deleteBackward() {
    if (!isEditing()) return;
    if (Utf8::removeLast(m_text)) {
        refreshDisplay();
        notifyTextChanged();
    }
}

void TextBox::pressReturn() {
    if (!isEditing()) return;
    // Only this pairing turns Return into a line break, still subject to the length limit;
    // otherwise Return ends editing.
    if (m_inputMode == InputMode::MultiLine && m_returnKey == ReturnKey::Default) {
        insertText("\n");
        return;
    }
    const RefPtr<TextBox> keepAlive(this);  // the delegate may take the box off the stage
    if (m_delegate) m_delegate->textBoxReturnPressed(this);
    // Does nothing if the delegate has already ended the editing, for instance by taking the box
    // off the stage.
    endEditing();
}

// Returns whether anything was added. With a limit of 5 and "abc" in the box, "d", a tab, "e" and
// "f" give "abcde": the tab is skipped without counting and "f" meets the limit.
bool TextBox::appendAccepted(const std::string& utf8) {
    size_t count = Utf8::length(m_text);
    bool changed = false;
    for (size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        // Utf8::next moves `at` on even when it fails, so skipping here cannot stall the loop.
        if (!Utf8::next(utf8, at, code) || !accepts(code)) continue;
        if (m_maxLength > 0 && count >= size_t(m_maxLength)) break;
        Utf8::append(m_text, code);
        ++count;
        changed = true;
    }
    return changed;
}

// Tab and carriage return are refused as controls, so "\r\n" put into a multi-line box becomes
// "\n".
bool TextBox::accepts(char32_t code) const {
    if (code == U'\n') return m_inputMode == InputMode::MultiLine;
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    return !control;
}

void TextBox::notifyTextChanged() {
    if (m_delegate) m_delegate->textBoxTextChanged(this, m_text);
}

void TextBox::refreshDisplay() {
    if (!m_background) return;
    m_displayed = m_text.empty() ? m_placeholder : m_text;
    // The label is made once there is something to show, so a font set after creation is the first opened.
    if (!m_label && !m_displayed.empty()) makeLabel();
    // A font size of 20 gives a caret 23 high, which in a box 40 high starts at 8.5 and so is
    // centred.
    m_caret->setContentSize(Size(kCaretWidth, m_fontSize * 1.15f));
    const float caretY = (getContentSize().height - m_caret->getContentSize().height) / 2;
    if (!m_label) {
        m_caret->setPosition(kPadding + 1.f, caretY);
        return;
    }
    m_label->setColor(m_text.empty() ? m_placeholderColor : m_fontColor);
    // Text wider than the box shows its end, where the caret is.
    const float room = std::max(0.f, getContentSize().width - 2 * kPadding - kCaretWidth);
    // A box 200 wide leaves 200 - 24 - 3 = 173 for the text. Only the label is cut; m_text stays
    // whole.
    m_label->setString(endThatFits(m_displayed, room));
    // A placeholder counts as no width, so the caret waits at the start of an empty box.
    const float textWidth = m_text.empty() ? 0.f : m_label->getContentSize().width;
    m_caret->setPosition(kPadding + textWidth + 1.f, caretY);
}

std::string TextBox::endThatFits(const std::string& text, float room) const {
    // Measured as the label measures itself, so the label is rendered once, not once per dropped character.
    TTF_Font* font = FontCache::font(m_fontFile, m_fontSize);
    if (!font) return text;  // nothing can be measured or shown; the font cache logged why
    std::string shown = text;
    // Drops one character from the front per turn. The result is empty if even the last character
    // is wider than the room. Invalid bytes in a placeholder, which is not filtered, go one at a
    // time.
    while (!shown.empty() && TextLayout::measure(font, shown).width > room) {
        size_t firstLength = 0;
        char32_t ignored = 0;
        Utf8::next(shown, firstLength, ignored);
        shown.erase(0, firstLength);
    }
    return shown;
}

void TextBox::blinkCaret(float) {
    m_caret->setVisible(!m_caret->isVisible());
}

void TextBox::onEnter() {
    Node::onEnter();
    TouchDispatcher::instance().addTargetedHandler(this, m_touchPriority, true);
    TextInput::boxEntered(this);
}

void TextBox::onExit() {
    // Done first, so that the delegate hears of the end while the box is still registered.
    endEditing();
    TouchDispatcher::instance().removeHandler(this);
    TextInput::boxLeft(this);
    Node::onExit();
}

bool TextBox::containsWorldPoint(Vec2 point) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(point));
}

bool TextBox::touchBegan(Touch* touch) {
    // A hidden box counts as missed, so a touch where it stands ends its editing as well.
    if (isVisible() && containsWorldPoint(touch->location())) return true;
    endEditing();  // a touch elsewhere finishes editing, as on a phone
    return false;
}

void TextBox::touchEnded(Touch* touch) {
    // Editing starts on release, and only if the finger is still inside the box.
    if (containsWorldPoint(touch->location())) beginEditing();
}

void TextBox::startPlatformInput() const {
    // Without SDL video the box still changes its editing state; only the platform's text input is
    // left alone.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // The hint is shared by the whole program, so each start sets it for this box: a multi-line
    // box hides the keyboard on Return only with the Done key.
    const bool returnHidesKeyboard = m_inputMode == InputMode::SingleLine || m_returnKey == ReturnKey::Done;
    SDL_SetHint(SDL_HINT_RETURN_KEY_HIDES_IME, returnHidesKeyboard ? "1" : "0");
    SDL_StartTextInput();
}

void TextBox::stopPlatformInput() const {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace eng
