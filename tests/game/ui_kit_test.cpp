// The UI kit on a 1536-wide window in the headless host: font paths and sizes, the label styles, the
// standard buttons and the transient messages, driven by the host's frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/HeadlessHost.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/ZColors.h"
#include "ui/ZFonts.h"
#include "ui/ZGraphicsEffects.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

// Checks the font sizes and paths, labels, image buttons and timed messages of the UI kit against
// tables of expected values. Each test starts a headless host on an app with one empty layer;
// tests that need a parent node put their labels there. The tables hold function pointers, so a
// size or label is computed inside the test, under the design resolution then in force. The
// message tests pass time by running frames and read opacity and parent between the steps. The
// design resolution lives in a shared scene manager, so the fixture sets it back after each test.
constexpr float kDesignWidth = 1536.f;
constexpr float kDesignHeight = 1024.f;
// Turns frame counts into seconds in the message tests: 30 frames are 0.5 s. The app sets its
// frame interval from the same constant.
constexpr int kFramesPerSecond = 60;
// Passed to the calls that show a message and used again by messages() to find the label, so both
// must use this constant.
constexpr int kMessageZOrder = 9;

// Sets the game's design resolution and frame interval and runs one scene with one empty layer.
class OneLayerApp : public eng::Application {
public:
    // Runs inside the host's launch. The resolution is set before any font size is asked for,
    // since the kit's sizes follow the design width.
    bool applicationDidFinishLaunching() override {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.setDesignResolutionSize(kDesignWidth, kDesignHeight);
        scenes.setAnimationInterval(1.0 / kFramesPerSecond);
        eng::Scene* scene = eng::Scene::create();
        m_layer = eng::Layer::create();
        scene->addChild(m_layer);
        scenes.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // Null until the host has launched the app.
    eng::Layer* layer() const { return m_layer; }

private:
    eng::Layer* m_layer = nullptr;  // child of the running scene
};

class UiKit : public testing::Test {
protected:
    void SetUp() override {
        eng::HeadlessHost::Options options;
        options.drawEveryFrame = false;
        // A new host for each test, so the scene and its layer start empty and messages() finds
        // nothing left by an earlier test.
        m_host = std::make_unique<eng::HeadlessHost>(options);
        ASSERT_TRUE(m_host->launch(m_app));
    }

    void TearDown() override {
        // Later tests in this process expect the game's window again.
        eng::SceneManager::instance().setDesignResolutionSize(kDesignWidth, kDesignHeight);
        m_host.reset();
    }

    eng::Layer* layer() const { return m_app.layer(); }

    // The labels on the layer at the messages' z-order.
    std::vector<eng::Label*> messages() const {
        // Looks at direct children only and returns plain pointers without taking a reference. A
        // caller that runs frames past a message's removal must retain the label first.
        std::vector<eng::Label*> labels;
        for (eng::Node* child : layer()->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (label && child->getZOrder() == kMessageZOrder) {
                labels.push_back(label);
            }
        }
        return labels;
    }

    void runFrames(int count) { m_host->runFrames(count); }

    // Widened to int, so comparisons and failure messages work on plain numbers.
    static int opacityOf(const eng::Node* node) { return node->getOpacity(); }

    // Declared before the host, so it is destroyed after it: the host was launched with a
    // reference to this app.
    OneLayerApp m_app;
    std::unique_ptr<eng::HeadlessHost> m_host;
};

// Readable failure messages for the engine's value types.
std::string rgb(eng::Color3B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Comparing these texts compares the coordinates to six decimals, the precision of std::to_string:
// 0.5 becomes "0.500000".
std::string xy(eng::Vec2 p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// --- fonts ---

struct SizeCase {
    const char* name;
    float (*size)();
    float expected;
};

// Apart from the line size, the expected values are the width over a fixed divisor: 1536 / 36 =
// 42.67 for a message, 1536 / 24 = 64 for a title, 1536 / 10 = 153.6 for the game title. The
// tolerance of 0.005 covers the rounding to two decimals.
TEST_F(UiKit, FontSizesOnTheGamesWindow) {
    const SizeCase cases[] = {
        {"message", ZFonts::messageFontSize, 42.67f},
        {"small message", ZFonts::smallMessageFontSize, 32.f},
        {"great message", ZFonts::greatMessageFontSize, 48.f},
        {"title", ZFonts::titleFontSize, 64.f},
        {"button", ZFonts::buttonFontSize, 64.f},
        {"info", ZFonts::infoFontSize, 45.18f},
        {"game title", ZFonts::appTitleFontSize, 153.6f},
        {"line", ZFonts::lineFontSize, 40.f},
    };
    for (const SizeCase& c : cases) {
        EXPECT_NEAR(c.size(), c.expected, 0.005f) << c.name;
    }
}

TEST_F(UiKit, FontSizesFollowANarrowerWindowExceptTheLineSize) {
    ASSERT_NEAR(ZFonts::messageFontSize(), 42.67f, 0.005f);
    // Changes width and height by different factors, so the results show which one counts: 1024 /
    // 36 = 28.44 follows the width, while 768 / 36 would be 21.33.
    eng::SceneManager::instance().setDesignResolutionSize(1024.f, 768.f);
    EXPECT_NEAR(ZFonts::messageFontSize(), 28.44f, 0.005f);
    EXPECT_NEAR(ZFonts::appTitleFontSize(), 102.4f, 0.005f);
    // The argument is the divisor of the width, not a size: 1024 / 16 = 64.
    EXPECT_NEAR(ZFonts::fontSize(16.f), 64.f, 0.005f);
    // A fixed size; scaled with the width it would have dropped to 26.67.
    EXPECT_FLOAT_EQ(ZFonts::lineFontSize(), 40.f);
}

struct NameCase {
    const char* role;
    const char* (*name)();
    const char* path;
};

TEST_F(UiKit, FontNamesArePathsThatStayTheSameText) {
    const NameCase cases[] = {
        {"game title", ZFonts::appTitleFontName, "fonts/commando.ttf"},
        {"message", ZFonts::messageFontName, "fonts/DejaVuSansMono.ttf"},
        {"floating message", ZFonts::floatingMessageFontName, "fonts/DejaVuSansMono-Bold.ttf"},
        {"title", ZFonts::titleFontName, "fonts/DejaVuSansMono-BoldOblique.ttf"},
        {"button", ZFonts::buttonFontName, "fonts/DejaVuSansMono-Bold.ttf"},
    };
    for (const NameCase& c : cases) {
        const char* first = c.name();
        EXPECT_STREQ(first, c.path) << c.role;
        // Compares the two pointers, not the characters: a repeated call must return the same
        // address, so a caller may keep the pointer.
        EXPECT_EQ(c.name(), first) << c.role << ": a second call gives another text";
    }
    // The first check compares characters and the second addresses: the two roles name the same
    // font file but each has a text of its own.
    EXPECT_STREQ(ZFonts::floatingMessageFontName(), ZFonts::buttonFontName());
    EXPECT_NE(ZFonts::floatingMessageFontName(), ZFonts::buttonFontName());
}

TEST_F(UiKit, AComposedPathWrapsAnyBaseName) {
    EXPECT_EQ(ZFonts::composeFontPath("x"), "fonts/x.ttf");
    // The base name is not checked; an empty one still gets the folder and the extension.
    EXPECT_EQ(ZFonts::composeFontPath(""), "fonts/.ttf");
}

// --- labels ---

struct LabelCase {
    const char* style;
    eng::Label* (*make)(const char*);
    const char* font;
    float size;
    eng::Color3B colour;
    eng::TextHAlignment alignment;
    eng::Vec2 anchor;
};

// The expected colours are written out as numbers, so a changed colour in the kit fails the label
// and message tests.
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kOrange{247, 147, 30};
constexpr eng::Color3B kGreen{157, 237, 95};
constexpr eng::Color3B kYellow{255, 255, 0};
constexpr const char* kPlain = "fonts/DejaVuSansMono.ttf";
constexpr const char* kBold = "fonts/DejaVuSansMono-Bold.ttf";
constexpr eng::TextHAlignment kCentre = eng::TextHAlignment::Center;
constexpr eng::TextHAlignment kLeft = eng::TextHAlignment::Left;
constexpr eng::TextHAlignment kRight = eng::TextHAlignment::Right;
constexpr eng::Vec2 kMiddle{0.5f, 0.5f};
constexpr eng::Vec2 kLowerLeft{0.f, 0.f};
constexpr eng::Vec2 kLowerRight{1.f, 0.f};

const LabelCase kLabelCases[] = {
    {"message", ZLabels::messageLabel, kPlain, 42.67f, kWhite, kCentre, kMiddle},
    {"great message", ZLabels::greatMessageLabel, kPlain, 48.f, kWhite, kCentre, kMiddle},
    {"small message", ZLabels::smallMessageLabel, kPlain, 32.f, kWhite, kCentre, kMiddle},
    {"floating orange", ZLabels::floatingOrangeMessageLabel, kBold, 48.f, kOrange, kCentre, kMiddle},
    {"floating green", ZLabels::floatingGreenMessageLabel, kBold, 48.f, kGreen, kCentre, kMiddle},
    {"message left", ZLabels::messageLabelLeftAligned, kPlain, 42.67f, kWhite, kLeft, kLowerLeft},
    {"small message left", ZLabels::smallMessageLabelLeftAligned, kPlain, 32.f, kWhite, kLeft, kLowerLeft},
    {"message right", ZLabels::messageLabelRightAligned, kPlain, 42.67f, kWhite, kRight, kLowerRight},
    {"small message right", ZLabels::smallMessageLabelRightAligned, kPlain, 32.f, kWhite, kRight,
     kLowerRight},
    {"game title", ZLabels::appTitleLabel, "fonts/commando.ttf", 153.6f, kWhite, kCentre, kMiddle},
    {"title", ZLabels::titleLabel, "fonts/DejaVuSansMono-BoldOblique.ttf", 64.f, kWhite, kCentre, kMiddle},
    {"button", ZLabels::buttonLabel, kBold, 64.f, kYellow, kCentre, kMiddle},
    {"info left", ZLabels::infoLabelLeftAligned, kPlain, 45.18f, kWhite, kLeft, kLowerLeft},
    {"line", ZLabels::lineLabel, kPlain, 40.f, kOrange, kCentre, kMiddle},
};

TEST_F(UiKit, EachLabelStyleHasItsFontSizeColourAndAnchor) {
    for (const LabelCase& c : kLabelCases) {
        // Adds the style to each failure below. A null label ends the whole test, so the rows
        // after it are not checked.
        SCOPED_TRACE(c.style);
        const eng::Label* label = c.make("Wind 12 kn");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "Wind 12 kn");
        EXPECT_EQ(label->getFontFile(), c.font);
        EXPECT_NEAR(label->getFontSize(), c.size, 0.005f);
        EXPECT_EQ(rgb(label->getColor()), rgb(c.colour));
        EXPECT_EQ(label->getHorizontalAlignment(), c.alignment);
        // Zero dimensions mean no fixed text box, which is why the content size further down must
        // equal the text size.
        EXPECT_EQ(label->getDimensions().width, 0.f);
        EXPECT_EQ(label->getDimensions().height, 0.f);
        EXPECT_EQ(xy(label->getAnchorPoint()), xy(c.anchor));
        // The shipped font exists: the label is as large as its text.
        EXPECT_GT(label->getTextSize().width, 0.f);
        EXPECT_EQ(label->getContentSize().width, label->getTextSize().width);
        EXPECT_EQ(label->getContentSize().height, label->getTextSize().height);
    }
}

struct CornerCase {
    const char* style;
    eng::Label* (*make)(const char*);
    bool rightAligned;
};

// Checks the effect of the anchor: a right-aligned text of width w placed at x = 700 spans 700 - w
// to 700, a left-aligned one 700 to 700 + w.
TEST_F(UiKit, AlignedLabelsStandOnTheirLowerCorner) {
    const CornerCase cases[] = {
        {"message left", ZLabels::messageLabelLeftAligned, false},
        {"small message left", ZLabels::smallMessageLabelLeftAligned, false},
        {"info left", ZLabels::infoLabelLeftAligned, false},
        {"message right", ZLabels::messageLabelRightAligned, true},
        {"small message right", ZLabels::smallMessageLabelRightAligned, true},
    };
    const eng::Vec2 where(700.f, 300.f);
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.style);
        eng::Label* label = c.make("00:42.17");
        label->setPosition(where);
        layer()->addChild(label);
        const eng::Rect box = label->boundingBox();
        // With a zero width, minX and maxX would coincide and the check could not tell left from
        // right.
        ASSERT_GT(box.size.width, 0.f);
        ASSERT_GT(box.size.height, 0.f);
        EXPECT_FLOAT_EQ(c.rightAligned ? box.maxX() : box.minX(), where.x);
        EXPECT_FLOAT_EQ(box.minY(), where.y);
    }
}

// --- buttons ---

struct ButtonCase {
    const char* button;
    eng::MenuItemImage* (*make)();
    const char* normalFrame;
    const char* selectedFrame;
    float scale;
};

// A null image or one that is not a sprite fails the cast and gives false.
bool showsFrame(const eng::Node* image, const char* frameName) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(image);
    return sprite && sprite->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(frameName));
}

// Adds the sprite sheet to the base set-up, because showsFrame() looks frames up by name in the
// shared cache.
class UiButtons : public UiKit {
protected:
    void SetUp() override {
        UiKit::SetUp();
        ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("CommonGraphics.plist"));
    }
};

// A large variant has the same two frames as its plain button and differs in scale alone, 1
// against 0.8.
TEST_F(UiButtons, EachButtonShowsItsFramesAtItsScale) {
    const ButtonCase cases[] = {
        {"back", ZMenus::createBackMenuItem, "BackButton.png", "BackButtonSelected.png", 0.8f},
        {"play", ZMenus::createPlayMenuItem, "PlayButton.png", "PlayButtonSelected.png", 0.8f},
        {"large play", ZMenus::createLargePlayMenuItem, "PlayButton.png", "PlayButtonSelected.png", 1.f},
        {"exit", ZMenus::createExitMenuItem, "ExitButton.png", "ExitButtonSelected.png", 0.8f},
        {"large exit", ZMenus::createLargeExitMenuItem, "ExitButton.png", "ExitButtonSelected.png", 1.f},
        {"help", ZMenus::createHelpMenuItem, "HelpButton.png", "HelpButtonSelected.png", 0.8f},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        const eng::MenuItemImage* item = c.make();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(showsFrame(item->getNormalImage(), c.normalFrame));
        EXPECT_TRUE(showsFrame(item->getSelectedImage(), c.selectedFrame));
        EXPECT_FLOAT_EQ(item->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(item->getScaleY(), c.scale);
        EXPECT_GT(item->getContentSize().width, 0.f);
    }
}

TEST_F(UiButtons, APlainButtonIsFourFifthsOfItsLargeVariant) {
    const std::pair<eng::MenuItemImage*, eng::MenuItemImage*> pairs[] = {
        {ZMenus::createPlayMenuItem(), ZMenus::createLargePlayMenuItem()},
        {ZMenus::createExitMenuItem(), ZMenus::createLargeExitMenuItem()},
    };
    for (const auto& [plain, large] : pairs) {
        // The bounding box includes the item's scale, so this measures the size on the layer,
        // where the previous test reads the scale factors.
        const eng::Size plainSize = plain->boundingBox().size;
        const eng::Size largeSize = large->boundingBox().size;
        ASSERT_GT(largeSize.width, 0.f);
        EXPECT_FLOAT_EQ(plainSize.width, 0.8f * largeSize.width);
        EXPECT_FLOAT_EQ(plainSize.height, 0.8f * largeSize.height);
    }
}

// --- transient messages ---

using ShowMessage = void (*)(const char*, eng::Node*, eng::Vec2, int);

struct MessageCase {
    const char* kind;
    ShowMessage show;
    eng::Color3B colour;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MessageCase. Failures then show "orange" or "green" in place of the raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.kind;
}

// UiKit already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TransientMessage : public UiKit, public testing::WithParamInterface<MessageCase> {};

// Frame counts keep two frames (1/30 s) clear of each boundary, so an action's first frame counting or
// not does not decide the result.
TEST_P(TransientMessage, HoldsForHalfASecondFadesAndIsGoneAfterOne) {
    const MessageCase& c = GetParam();
    c.show("+5 secs", layer(), eng::Vec2(400.f, 250.f), kMessageZOrder);
    std::vector<eng::Label*> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    eng::Label* label = shown[0];
    // The layer drops the label when the fade ends. This reference keeps it alive for the checks
    // after that and is given back at the end.
    label->retain();
    EXPECT_EQ(label->getString(), "+5 secs");
    EXPECT_EQ(rgb(label->getColor()), rgb(c.colour));
    EXPECT_EQ(xy(label->getPosition()), xy(eng::Vec2(400.f, 250.f)));
    EXPECT_EQ(label->getFontFile(), kBold);
    EXPECT_NEAR(label->getFontSize(), 48.f, 0.005f);

    runFrames(28);  // 0.47 s
    EXPECT_EQ(opacityOf(label), 255);
    runFrames(4);  // 0.53 s
    EXPECT_LT(opacityOf(label), 255);
    runFrames(13);  // 0.75 s: half faded
    // Halfway from 0.5 s to 1 s, 255 has fallen to about 128. One frame of the fade is 255 / 30 =
    // 8.5, so a tolerance of 12 accepts one frame of shift but not two.
    EXPECT_NEAR(opacityOf(label), 128, 12);
    runFrames(13);  // 0.97 s
    // Nearly transparent, yet still on the layer: removal waits for the end of the fade.
    EXPECT_EQ(label->getParent(), layer());
    runFrames(4);  // 1.03 s
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_TRUE(messages().empty());
    // Nothing but this test holds the label any more: the removal frees it.
    EXPECT_EQ(label->referenceCount(), 1u);
    label->release();
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TransientMessage,
    testing::Values(MessageCase{"orange", ZGraphicsEffects::showTransientOrangeMessage, kOrange},
                    MessageCase{"green", ZGraphicsEffects::showTransientGreenMessage, kGreen}));

// The second message starts 30 frames after the first, so one is checked while the other is in a
// different phase; a clock shared by both would fail here.
TEST_F(UiKit, TwoMessagesFadeEachOnItsOwnClock) {
    ZGraphicsEffects::showTransientOrangeMessage("+5 secs", layer(), eng::Vec2(100.f, 100.f), kMessageZOrder);
    runFrames(kFramesPerSecond / 2);
    ZGraphicsEffects::showTransientGreenMessage("-3 secs", layer(), eng::Vec2(500.f, 100.f), kMessageZOrder);
    std::vector<eng::Label*> shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    // Tells the two apart by their text, so the order of siblings with equal z-order does not
    // matter.
    eng::Label* first = shown[0]->getString() == "+5 secs" ? shown[0] : shown[1];
    eng::Label* second = first == shown[0] ? shown[1] : shown[0];
    first->retain();
    second->retain();

    // 30 + 15 = 45 frames for the first message, the same half-faded point as in the
    // single-message test.
    runFrames(15);  // first at 0.75 s, second at 0.25 s
    EXPECT_NEAR(opacityOf(first), 128, 12);
    EXPECT_EQ(opacityOf(second), 255);
    // The first is now at 62 frames and gone, while the second, at 32, has just begun to fade:
    // removing one leaves the other running.
    runFrames(17);  // first at 1.03 s, second at 0.53 s
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), layer());
    EXPECT_LT(opacityOf(second), 255);
    runFrames(13);  // second at 0.75 s
    EXPECT_NEAR(opacityOf(second), 128, 12);
    runFrames(17);  // second at 1.03 s
    EXPECT_EQ(second->getParent(), nullptr);
    first->release();
    second->release();
}

}  // namespace
