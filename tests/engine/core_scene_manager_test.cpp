// Scene replacement and its enter/exit order, pausing, the show-all letterbox, and colour layers.
#include <SDL2/SDL.h>

#include "engine/ActionGeometry.h"
#include "engine/ColorLayer.h"
#include "engine/Renderer.h"
#include "engine/core_fixture.h"

namespace eng::coretest {
namespace {

// Drives the shared scene manager frame by frame and checks which scene runs, what is drawn and
// where it lands in the window. Journal nodes write a line when they enter, draw, exit and die, so
// most ordering checks compare one list of lines. The geometry tests set a frame size and a design
// size, then read back the viewport or convert points. The last test draws into a memory surface
// and reads its pixels.
class SceneManagerTest : public CoreTest {
protected:
    SceneManager& manager() { return SceneManager::instance(); }

    Scene* sceneWith(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(JournalNode::create(&m_journal, name));
        return scene;
    }
};

using Lines = std::vector<std::string>;

// A replacement is only noted when asked for: the old scene stays current and the journal stays
// empty until the next frame. That frame lets the old scene exit and die before the new one
// enters, so the two are never on stage together.
TEST_F(SceneManagerTest, ReplacementHappensAtTheNextFrameOldSceneExitsAndDiesFirst) {
    Scene* first = sceneWith("first");
    manager().replaceScene(first);
    frames(1);
    // Drops the lines of the first scene's own entry and drawing, so that the final comparison
    // holds the change of scenes alone.
    m_journal.clear();
    Scene* second = sceneWith("second");
    manager().replaceScene(second);
    EXPECT_EQ(manager().getRunningScene(), first);
    EXPECT_TRUE(m_journal.empty());
    frames(1);
    EXPECT_EQ(manager().getRunningScene(), second);
    EXPECT_EQ(m_journal, (Lines{"exit first", "~first", "enter second", "second"}));
}

// A scene that is overtaken before its frame comes never enters, so it has no exit line either. It
// is still released: its destructor line follows the drawing of the scene that was kept.
TEST_F(SceneManagerTest, OnlyTheLastOfSeveralReplacementsRuns) {
    frames(1);
    manager().replaceScene(sceneWith("skipped"));
    manager().replaceScene(sceneWith("kept"));
    frames(1);
    EXPECT_EQ(m_journal, (Lines{"enter kept", "kept", "~skipped"}));
}

// One enter line, no exit line and two drawings in two frames: the scene is not taken off stage
// and put back, which would restart whatever its nodes do on entry.
TEST_F(SceneManagerTest, ReplacingASceneByItselfKeepsItRunning) {
    m_scene->addChild(JournalNode::create(&m_journal, "child"));
    manager().replaceScene(m_scene);
    frames(2);
    EXPECT_EQ(manager().getRunningScene(), m_scene);
    EXPECT_EQ(m_journal, (Lines{"enter child", "child", "child"}));
}

TEST_F(SceneManagerTest, SceneAndLayerFillTheWindowFromTheOrigin) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    EXPECT_EQ(scene->getContentSize(), Size(1536, 1024));
    EXPECT_EQ(layer->getContentSize(), Size(1536, 1024));
    EXPECT_EQ(scene->boundingBox(), Rect(0, 0, 1536, 1024));
    // The box starts exactly at the position, so a layer is placed by its lower-left corner. Were
    // it placed by its centre, x would be -1636 - 768 = -2404.
    layer->setPosition(-1636, 0);
    EXPECT_EQ(layer->boundingBox(), Rect(-1636, 0, 1536, 1024));
}

// Fifteen frames of 1/60 s are 0.25 s, half of the move, hence x = 30. The 60 paused frames would
// be enough to finish it if time still counted, and the last 15 cover just the remaining half.
TEST_F(SceneManagerTest, PauseStopsActionsAndResumeContinuesThem) {
    Node* node = stagedNode();
    node->runAction(MoveBy::create(0.5f, Vec2(60, 0)));
    frames(15);
    manager().pause();
    frames(60);
    EXPECT_NEAR(node->getPosition().x, 30.f, 0.01f);
    manager().resume();
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(SceneManagerTest, ResetDropsTheSceneAndAllWork) {
    Node* node = stagedNode();
    node->runAction(MoveBy::create(0.5f, Vec2(60, 0)));
    m_scene->addChild(JournalNode::create(&m_journal, "child"));
    manager().reset();
    // Objects waiting in the release pool die only when it is drained, so this must come before
    // the journal is compared with its "~child" line.
    ReleasePool::drain();
    EXPECT_EQ(manager().getRunningScene(), nullptr);
    EXPECT_EQ(m_journal, (Lines{"enter child", "exit child", "~child"}));
    // Nothing is compared after this: the frame has to get through with no scene to draw and with
    // the node of the unfinished move gone.
    frames(1);
}

// The scale is the smaller of the two frame-to-design ratios, and the space left over is split
// evenly. For 1024 × 768 the ratios are 0.667 and 0.889, so the height becomes 864 × 0.667 = 576
// and each bar (768 - 576) / 2 = 96. The first case shows that the viewport is not rounded to
// whole pixels.
TEST_F(SceneManagerTest, ShowAllFitsTheWholeDesignAreaAndCentresIt) {
    struct Case {
        Size frame, design;
        Rect viewport;
    };
    const Case cases[] = {
        {{800, 480}, {1536, 921}, {0, 0.15625f, 800, 479.6875f}},  // truncated design height: a sliver of bar
        {{1920, 1080}, {1536, 864}, {0, 0, 1920, 1080}},           // same aspect: no bars
        {{1024, 768}, {1536, 864}, {0, 96, 1024, 576}},            // taller frame: bars above and below
        {{2000, 800}, {1536, 864}, {288.888f, 0, 1422.222f, 800}},  // wider frame: bars left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        manager().setFrameSize(c.frame);
        manager().setDesignResolutionSize(c.design.width, c.design.height);
        EXPECT_EQ(manager().getWinSize(), c.design);
        const Rect v = manager().getViewportInPixels();
        // The tolerance also covers the shortened decimals in the table: 288.888 stands for
        // 288.8889, which is already 0.0009 away.
        EXPECT_NEAR(v.minX(), c.viewport.minX(), 1e-3);
        EXPECT_NEAR(v.minY(), c.viewport.minY(), 1e-3);
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 1e-3);
    }
}

// Here one pixel is 1.5 design units and the bars are 96 pixels high, so y = 864 - (pixel y - 96)
// × 1.5. Pixel 384 gives 864 - 432 = 432. Points in a bar are not clamped: pixel 0 gives 864 + 144
// = 1008.
TEST_F(SceneManagerTest, FramePixelsMapToSceneCoordinatesWithYUp) {
    manager().setFrameSize(Size(1024, 768));
    manager().setDesignResolutionSize(1536, 864);
    const struct {
        Vec2 pixel, scene;
    } cases[] = {
        {{0, 96}, {0, 864}},        // top-left of the design area
        {{0, 672}, {0, 0}},         // bottom-left
        {{512, 384}, {768, 432}},   // centre
        {{1024, 0}, {1536, 1008}},  // in the top bar: above the window
    };
    for (const auto& c : cases) {
        const Vec2 scene = manager().convertFramePointToScene(c.pixel);
        EXPECT_NEAR(scene.x, c.scene.x, 1e-3);
        EXPECT_NEAR(scene.y, c.scene.y, 1e-3);
    }
}

// Each refused call logs one line and leaves the earlier value in force, for zero as well as for
// negative sizes.
TEST_F(SceneManagerTest, InvalidDesignSizesAndIntervalsAreRefusedAndLogged) {
    LogLines log;
    manager().setDesignResolutionSize(0, 100);
    manager().setDesignResolutionSize(-5, 100);
    manager().setAnimationInterval(0);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(manager().getWinSize(), Size(1536, 1024));
    EXPECT_DOUBLE_EQ(manager().getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(SceneManagerTest, ColourLayersBatchIntoOneDrawCallAndTransparentOnesCostNothing) {
    frames(1);
    EXPECT_EQ(manager().drawCallsLastFrame(), 0);
    // An opaque and a half-transparent layer of different colours and sizes still go out in a
    // single draw call.
    m_scene->addChild(ColorLayer::create(Color4B{10, 20, 30, 255}));
    m_scene->addChild(ColorLayer::create(Color4B{200, 20, 30, 128}, 100, 40));
    m_scene->addChild(ColorLayer::create(Color4B{0, 0, 0, 0}, 100, 40));
    frames(1);
    EXPECT_EQ(manager().drawCallsLastFrame(), 1);
}

TEST_F(SceneManagerTest, ColourLayerFillsItsBoxFromItsLowerLeftCorner) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        // The inner block ends the renderer's life before the SDL renderer it was given is
        // destroyed below.
        Renderer renderer(sdl);
        manager().setFrameSize(Size(64, 32));
        // Frame and design have the same size, so one design unit is one pixel and the layer
        // covers x 8 to 23 and y 4 to 11, counted from the bottom.
        manager().setDesignResolutionSize(64, 32);
        ColorLayer* layer = ColorLayer::create(Color4B{255, 0, 0, 255}, 16, 8);
        layer->setPosition(8, 4);
        m_scene->addChild(layer);
        manager().drawFrame(renderer, kFrame);
        auto pixel = [surface](int x, int yUp) {
            // Surface rows run from the top down, so height 5 above the bottom is row 26. The
            // pitch is in bytes, and each pixel takes four of them with red first.
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + (31 - yUp) * surface->pitch;
            return row[x * 4];  // red channel
        };
        // Two points inside, near opposite corners, then one to the left, one above and one to the
        // right of the box.
        EXPECT_EQ(pixel(9, 5), 255);
        EXPECT_EQ(pixel(22, 10), 255);
        EXPECT_EQ(pixel(6, 5), 0);
        EXPECT_EQ(pixel(9, 13), 0);
        EXPECT_EQ(pixel(25, 5), 0);
    }
    // The software renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace eng::coretest
