// The single-line text box: length in characters, typed text kept as typed, the order of its
// notices, backspace over multibyte characters, taps, the caret and the routing of typed text.
#include <SDL2/SDL.h>

#include "engine/Label.h"
#include "engine/Scheduler.h"
#include "engine/TextBox.h"
#include "engine/TextInput.h"
#include "engine/Touch.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// Turns each delegate call into a string in arrival order, so a test can compare a whole sequence
// of notices with one vector. The checks inside the callbacks run while the notice is being
// delivered, so they see the box in its state at that moment and not after the test step is over.
class NoticeRecorder : public TextBoxDelegate {
public:
    void textBoxEditingBegan(TextBox*) override { notices.push_back("began"); }
    void textBoxEditingEnded(TextBox*) override { notices.push_back("ended"); }
    void textBoxTextChanged(TextBox* box, const std::string& text) override {
        notices.push_back("changed:" + text);
        // The box must already hold the new text when the notice goes out, so that a delegate
        // reading the box and one using the argument get the same string.
        EXPECT_EQ(box->getText(), text);
    }
    void textBoxReturnPressed(TextBox* box) override {
        notices.push_back("return");
        EXPECT_TRUE(box->isEditing()) << "return comes before the end of editing";
    }
    std::vector<std::string> notices;
};

// Typing one character at a time, as a keyboard delivers it.
void type(const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. For "é" (c3 a9), c3 starts the
        // piece and a9 masks to 0x80 and joins it, so both bytes go into one insertion. Starting
        // from a length of 1 makes the outer loop advance on whatever byte it meets.
        while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
            ++length;
        TextInput::insertText(utf8.substr(at, length));
        at += length;
    }
}

// Gives each test one 400 by 60 box with a placeholder and a recorder as its delegate. The box is
// not put on the stage here; tests that need touches, the caret or the stage list call onEnter
// themselves.
class TextBoxTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        m_box = TextBox::create(Size(400, 60), BRISAVEL_TEST_DATA_DIR "/services/textfield.png");
        // The fixture keeps its own reference until TearDown gives it back, so the box survives a
        // pool drain in the middle of a test.
        m_box->retain();
        m_box->setFont("DejaVuSansMono.ttf", 32);
        m_box->setPlaceholder("Your name");
        m_box->setDelegate(&m_recorder);
        m_box->setPosition(300, 200);
    }
    void TearDown() override {
        // The order matters: the box leaves the stage if a test left it there, loses its delegate,
        // then its reference, and the pool is drained. The two TextInput checks that follow mean
        // something only once the box is really gone.
        if (m_box->isRunning()) m_box->onExit();
        m_box->setDelegate(nullptr);
        m_box->release();
        ReleasePool::drain();
        EXPECT_EQ(TextInput::activeBox(), nullptr) << "a released box leaves no dangling route";
        EXPECT_TRUE(TextInput::boxesOnStage().empty()) << "nor a dangling box on the stage";
        // The dispatcher is shared by the whole process, so handlers left in it would receive the
        // touches of the next test.
        TouchDispatcher::instance().removeAllHandlers();
        // A single logged line fails the test. The streamed front() is evaluated only when the
        // check fails, hence never on an empty list.
        EXPECT_TRUE(m_log.lines.empty()) << m_log.lines.front();
        RenderTest::TearDown();
    }
    LogCapture m_log;
    TextBox* m_box = nullptr;
    NoticeRecorder m_recorder;
};

TEST_F(TextBoxTest, TheMaximumLengthCountsCharactersNotBytes) {
    struct Case {
        int maxLength;
        std::vector<std::string> typed;  // each piece arrives in one insertion
        std::string expected;
    };
    // "Zoë" is four bytes but three characters, so it fills a limit of 3 and the "x" is refused.
    // An insertion that only partly fits is cut, not dropped: with a limit of 4, "日本" leaves room
    // for two more and "語です" gives "語で". A limit of 0 means none.
    const Case cases[] = {
        {15, {"Zoë"}, "Zoë"},
        {3, {"Zoë", "x"}, "Zoë"},
        {3, {"🙂🙂🙂🙂"}, "🙂🙂🙂"},
        {15, {"ZoëZoëZoëZoëZoëZoë"}, "ZoëZoëZoëZoëZoë"},
        {2, {"aé", "é"}, "aé"},
        {4, {"日本", "語です"}, "日本語で"},
        {0, {"no limit at all, however long it grows"}, "no limit at all, however long it grows"},
    };
    for (const Case& c : cases) {
        m_box->setText("");
        m_box->setMaxLength(c.maxLength);
        m_box->beginEditing();
        for (const std::string& piece : c.typed) TextInput::insertText(piece);
        EXPECT_EQ(m_box->getText(), c.expected) << c.maxLength << " " << c.typed.front();
        m_box->endEditing();
    }
    m_box->setMaxLength(15);
    // The fifteenth character is the "M". Counting bytes would stop one earlier, at the hyphen,
    // because "ë" takes two.
    m_box->setText("Annabelle-Zoë-Marie");
    EXPECT_EQ(m_box->getText(), "Annabelle-Zoë-M") << "set text is cut to the limit too";
    m_box->setMaxLength(2);
    EXPECT_EQ(m_box->getText(), "An") << "a shorter limit cuts the text";
}

// The capitalisation is the keyboard's suggestion: the box keeps what was typed ("dj mike" became
// "Dj mike" when the box capitalised by force).
TEST_F(TextBoxTest, TypedTextIsKeptAsTypedWhateverCapitalisationIsSuggested) {
    using C = TextBox::Capitalisation;
    const std::pair<C, std::string> cases[] = {
        {C::Sentences, "dj mike"},      {C::Sentences, "hi. there! ok? yes"}, {C::Sentences, "élodie"},
        {C::Words, "ann lee-smith"},    {C::AllCharacters, "zoë ÿ"},          {C::None, "Ann. Lee"},
        {C::Sentences, "  mIxEd CaSe"},
    };
    for (const auto& [capitalisation, typed] : cases) {
        m_box->setCapitalisation(capitalisation);
        EXPECT_EQ(m_box->getCapitalisation(), capitalisation);
        // The same text arrives once character by character and once in a single insertion, since
        // a change applied at the start of an insertion would show differently in the two.
        for (bool oneByOne : {true, false}) {
            m_box->setText("");
            m_box->beginEditing();
            if (oneByOne)
                type(typed);
            else
                TextInput::insertText(typed);
            EXPECT_EQ(m_box->getText(), typed) << typed << (oneByOne ? " typed" : " pasted");
            m_box->endEditing();
        }
    }
}

TEST_F(TextBoxTest, TheDelegateHearsEditingInOrder) {
    TextInput::insertText("x");
    EXPECT_TRUE(m_recorder.notices.empty()) << "typing before editing goes nowhere";

    m_box->setMaxLength(2);
    m_box->beginEditing();
    // Beginning again while already editing must have no effect: the expected list holds a single
    // "began".
    m_box->beginEditing();
    type("Ab");
    type("c");  // over the limit: no change, no notice
    TextInput::deleteBackward();
    TextInput::returnPressed();
    // Return has already ended editing in this single-line box, so this text has no box to go to
    // and the final text stays "A".
    TextInput::insertText("late");
    const std::vector<std::string> expected = {"began",     "changed:A", "changed:Ab",
                                               "changed:A", "return",    "ended"};
    EXPECT_EQ(m_recorder.notices, expected);
    EXPECT_FALSE(m_box->isEditing());
    EXPECT_EQ(m_box->getText(), "A");
}

TEST_F(TextBoxTest, BackspaceRemovesOneWholeCharacter) {
    m_box->beginEditing();
    // Five characters in eleven bytes. The backspaces below must take off 3, 4, 2, 1 and 1 bytes
    // in turn.
    TextInput::insertText("Zoë🙂日");
    const std::vector<std::string> after = {"Zoë🙂", "Zoë", "Zo", "Z", ""};
    for (const std::string& expected : after) {
        TextInput::deleteBackward();
        EXPECT_EQ(m_box->getText(), expected);
    }
    // Drops the notices of the typing and deleting above, so the check sees just the backspace on
    // an empty box.
    m_recorder.notices.clear();
    TextInput::deleteBackward();
    EXPECT_TRUE(m_recorder.notices.empty()) << "nothing to delete, nothing changed";
}

TEST_F(TextBoxTest, OnlyPrintableValidTextIsTaken) {
    m_box->beginEditing();
    // Control characters and malformed UTF-8 are left out while the letters around them stay. The
    // literal is split because a hex escape takes in all hex digits after it: \x85 followed
    // directly by "d" would be read as one longer escape.
    TextInput::insertText(
        "a\nb\tc\x01\x7f\xc2\x85"
        "d\xff\xc0\xaf"
        "e\xed\xa0\x80"
        "f");
    EXPECT_EQ(m_box->getText(), "abcdef");

    m_box->setText("");
    m_box->setInputMode(TextBox::InputMode::MultiLine);
    TextInput::insertText("one\ntwo");
    TextInput::returnPressed();  // a Default return key in a multi-line box types a line break
    EXPECT_EQ(m_box->getText(), "one\ntwo\n");
    EXPECT_TRUE(m_box->isEditing());
    // With Done as the return key the same press ends editing, even in multi-line mode.
    m_box->setReturnKey(TextBox::ReturnKey::Done);
    TextInput::returnPressed();
    EXPECT_FALSE(m_box->isEditing());
}

TEST_F(TextBoxTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
    EXPECT_EQ(m_box->getDisplayedText(), "Your name");
    m_box->beginEditing();
    // Beginning to edit does not hide the placeholder; the first typed character does, and it
    // comes back once the three backspaces have emptied "Ann".
    EXPECT_EQ(m_box->getDisplayedText(), "Your name");
    type("Ann");
    EXPECT_EQ(m_box->getDisplayedText(), "Ann");
    for (int i = 0; i < 3; ++i) TextInput::deleteBackward();
    EXPECT_EQ(m_box->getDisplayedText(), "Your name");
}

// Text wider than the box shows its end, where the caret is: as much as fits, cut between characters.
TEST_F(TextBoxTest, TextWiderThanTheBoxShowsTheLongestEndThatFits) {
    std::string text;
    // Sixty characters in ninety bytes, alternating two-byte and one-byte ones, so a cut made by
    // bytes could land inside an "é".
    for (int i = 0; i < 30; ++i) text += "éa";
    m_box->beginEditing();
    type(text);
    const Label* label = nullptr;
    for (Node* child : m_box->getChildren())
        if (auto* found = dynamic_cast<const Label*>(child)) label = found;
    ASSERT_NE(label, nullptr);
    const std::string shown = label->getString();
    ASSERT_FALSE(shown.empty());
    // Proves that the text was really cut, and keeps the size subtractions below from wrapping
    // around.
    ASSERT_LT(shown.size(), text.size());
    EXPECT_EQ(text.substr(text.size() - shown.size()), shown);
    EXPECT_NE(static_cast<unsigned char>(shown[0]) & 0xC0, 0x80) << "no half character";

    // 400 - 24 - 3 leaves 373 units for the text.
    const float room = 400.f - 2 * 12.f - 3.f;  // the box less its padding and the caret
    EXPECT_LE(label->getContentSize().width, room);
    const size_t oneMore = shown[0] == 'a' ? 2 : 1;  // "é" is two bytes
    const std::string longer = text.substr(text.size() - shown.size() - oneMore);
    // The shown end fits, and the same end with the character before it does not, so it is the
    // longest that fits. The label uses the box's own font and size to make the widths comparable.
    EXPECT_GT(Label::create(longer, "DejaVuSansMono.ttf", 32)->getContentSize().width, room) << longer;
}

TEST_F(TextBoxTest, OneBoxEditsAtATimeAndTypingGoesToIt) {
    TextBox* other = TextBox::create(Size(200, 60), BRISAVEL_TEST_DATA_DIR "/services/textfield.png");
    // TearDown looks after m_box alone, so this second box is released by the test itself.
    other->retain();
    other->setFont("DejaVuSansMono.ttf", 20);
    NoticeRecorder otherRecorder;
    other->setDelegate(&otherRecorder);

    m_box->beginEditing();
    // Nothing ends the first box's editing explicitly: the second one beginning does it, and the
    // first delegate hears "ended".
    other->beginEditing();
    EXPECT_EQ(m_recorder.notices, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(TextInput::activeBox(), other);
    type("B");
    EXPECT_EQ(other->getText(), "B");
    EXPECT_EQ(m_box->getText(), "");

    other->release();  // dies while editing: the route is cleared without notices
    ReleasePool::drain();
    EXPECT_EQ(TextInput::activeBox(), nullptr);
    EXPECT_EQ(otherRecorder.notices, (std::vector<std::string>{"began", "changed:B"}));
}

TEST_F(TextBoxTest, ATapInsideBeginsEditingAndATouchElsewhereEndsIt) {
    m_box->onEnter();
    auto& touches = TouchDispatcher::instance();
    // The box is centred on (300, 200) and covers x from 100 to 500 and y from 170 to 230. The
    // touch may therefore move to (310, 205) and still be a tap, while x = 90 lies outside.
    touches.touchBegan(1, Vec2(300, 200));
    EXPECT_FALSE(m_box->isEditing()) << "editing begins when the tap ends";
    touches.touchEnded(1, Vec2(310, 205));
    EXPECT_TRUE(m_box->isEditing());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the platform's text input runs while editing";

    touches.touchBegan(2, Vec2(300, 260));  // just above the 60-unit-high box
    touches.touchEnded(2, Vec2(300, 260));
    EXPECT_FALSE(m_box->isEditing());
    EXPECT_FALSE(SDL_IsTextInputActive());

    touches.touchBegan(3, Vec2(110, 180));
    touches.touchEnded(3, Vec2(90, 180));  // slid out of the box: no tap
    EXPECT_FALSE(m_box->isEditing());

    m_box->beginEditing();
    m_box->onExit();
    EXPECT_FALSE(m_box->isEditing()) << "leaving the stage ends editing";
    touches.touchBegan(4, Vec2(300, 200));
    touches.touchEnded(4, Vec2(300, 200));
    EXPECT_FALSE(m_box->isEditing()) << "off the stage the box takes no touches";
}

TEST_F(TextBoxTest, TheBoxesOnTheStageAreThoseBetweenEnteringAndLeavingIt) {
    TextBox* other = TextBox::create(Size(200, 60), BRISAVEL_TEST_DATA_DIR "/services/textfield.png");
    other->retain();
    EXPECT_TRUE(TextInput::boxesOnStage().empty()) << "made is not on the stage";
    other->onEnter();
    m_box->onEnter();
    // The list is compared in order: boxes stand in the order in which they entered.
    EXPECT_EQ(TextInput::boxesOnStage(), (std::vector<TextBox*>{other, m_box}));
    m_box->onExit();
    m_box->onEnter();  // back on the stage once, after the other
    EXPECT_EQ(TextInput::boxesOnStage(), (std::vector<TextBox*>{other, m_box}));
    m_box->onExit();
    EXPECT_EQ(TextInput::boxesOnStage(), (std::vector<TextBox*>{other}));

    other->release();  // dies on the stage: no dangling box left for a tap to find
    ReleasePool::drain();
    EXPECT_TRUE(TextInput::boxesOnStage().empty());
}

TEST_F(TextBoxTest, TheCaretBlinksOnTheSchedulerOnlyWhileEditing) {
    m_box->onEnter();
    EXPECT_FALSE(m_box->isCaretVisible());
    m_box->beginEditing();
    EXPECT_TRUE(m_box->isCaretVisible());
    // The caret starts visible and flips each half second: off at 0.5, on at 1.0, off at 1.5, on
    // at 2.0. Two ticks of 0.25 per step show that time adds up across ticks, and 0.25 is exact in
    // binary, so no rounding shifts a flip.
    const bool expectedAfterEachHalfSecond[] = {false, true, false, true};
    for (bool visible : expectedAfterEachHalfSecond) {
        Scheduler::instance().tick(0.25f);
        Scheduler::instance().tick(0.25f);
        EXPECT_EQ(m_box->isCaretVisible(), visible);
    }
    m_box->endEditing();
    EXPECT_FALSE(m_box->isCaretVisible());
    // A blink still scheduled after the end of editing would turn the caret on again here.
    Scheduler::instance().tick(0.5f);
    EXPECT_FALSE(m_box->isCaretVisible());
}

}  // namespace
}  // namespace eng::test
