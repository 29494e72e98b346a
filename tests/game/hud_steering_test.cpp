// Steering by touch: the zoom layer turns the sideways drag of a finger into the rudder command and the
// helm's deflection, the same on every window, in the player's helm sense, and the helm indicator shows up
// under the finger, inside the screen, fading in and out. Driven by the headless host's touches and frames,
// with a stand-in field that records what it is told.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "engine/Application.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "hud/ZRudderLayer.h"
#include "hud/ZZoomLayer.h"
#include "simulation/ZZoomableLayer.h"

namespace {

constexpr float kPi = 3.1415927f;

// A field that records the rudder commands and camera moves it is asked for.
class RecordingField : public ZZoomableLayer {
public:
    static RecordingField* create() { return eng::createAndInit(new RecordingField()); }
    void updateZoomPoint() override { ++zoomUpdates; }
    eng::Vec2 translateOfZoomPoint(eng::Vec2 offset) override { return offset; }
    void setBoatRotation(float value) override {
        command = value;
        ++commands;
    }
    float getPlayerBoatAngle() override { return 0.f; }

    float command = 0.f;
    int commands = 0;
    int zoomUpdates = 0;
};

// The game's screen (1536 units wide, the height following the window) with the zoom layer over a
// recording field.
class SteeringApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        ZApplication::fitDesignResolution();
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.setAnimationInterval(ZConfig::frameFrequency());
        if (!eng::SpriteFrameCache::instance().addSpriteFramesWithFile("CommonGraphics.plist")) {
            return false;
        }
        field = RecordingField::create();
        zoom = ZZoomLayer::create(field, helmSense);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(zoom);
        scenes.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    ZHelmSense helmSense = ZHelmSense::Tiller;
    RecordingField* field = nullptr;  // child of the zoom layer
    ZZoomLayer* zoom = nullptr;       // child of the running scene
};

class Steering : public testing::Test {
protected:
    void SetUp() override { open(1536, 1024); }
    void TearDown() override {
        m_app.reset();
        m_host.reset();
    }

    // A new window of that many pixels.
    void open(int pixelWidth, int pixelHeight, ZHelmSense helmSense = ZHelmSense::Tiller) {
        m_app.reset();
        m_host.reset();
        eng::HeadlessHost::Options options;
        options.pixelWidth = pixelWidth;
        options.pixelHeight = pixelHeight;
        options.drawEveryFrame = false;
        m_host = std::make_unique<eng::HeadlessHost>(options);
        m_app = std::make_unique<SteeringApp>();
        m_app->helmSense = helmSense;
        ASSERT_TRUE(m_host->launch(*m_app));
    }

    RecordingField* field() const { return m_app->field; }
    ZRudderLayer* helm() const { return m_app->zoom->rudderLayer(); }
    eng::Sprite* dial() const { return helm()->semiCircleSprite(); }
    eng::Sprite* tiller() const { return helm()->rudderSprite(); }
    float deflection() const { return tiller()->getRotation() - dial()->getRotation(); }
    static eng::Size window() { return eng::SceneManager::instance().getWinSize(); }

    std::unique_ptr<eng::HeadlessHost> m_host;
    std::unique_ptr<SteeringApp> m_app;
};

// The command is the drag over 20, at most 10 either way, on every window; the helm turns 4 degrees
// per unit of command. A positive command turns the bow to the left: with a tiller a drag to the right
// gives it, with a wheel a drag to the left. The helm turns with the finger in both senses.
TEST_F(Steering, DragGivesTheSameCommandAndDeflectionOnEveryWindowInTheHelmsSense) {
    constexpr ZHelmSense kTiller = ZHelmSense::Tiller;
    constexpr ZHelmSense kWheel = ZHelmSense::Wheel;
    struct Case {
        ZHelmSense helm;
        float drag;  // window units, positive to the right
        int pixelWidth, pixelHeight;
        float command, deflection;
    };
    const Case cases[] = {
        {kTiller, 100.f, 1536, 1024, 5.f, 20.f},   {kTiller, 100.f, 768, 480, 5.f, 20.f},
        {kTiller, 100.f, 2400, 1080, 5.f, 20.f},   {kTiller, -300.f, 1536, 1024, -10.f, -40.f},
        {kTiller, -300.f, 768, 480, -10.f, -40.f}, {kTiller, 200.f, 1280, 800, 10.f, 40.f},
        {kTiller, 250.f, 800, 480, 10.f, 40.f},    {kTiller, -50.f, 1920, 1080, -2.5f, -10.f},
        {kTiller, 0.f, 768, 480, 0.f, 0.f},        {kWheel, 100.f, 1536, 1024, -5.f, 20.f},
        {kWheel, 100.f, 2400, 1080, -5.f, 20.f},   {kWheel, -300.f, 768, 480, 10.f, -40.f},
        {kWheel, 250.f, 800, 480, -10.f, 40.f},    {kWheel, -50.f, 1920, 1080, 2.5f, -10.f},
        {kWheel, 0.f, 768, 480, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ZPlayerSettings::text(c.helm) << ", drag " << c.drag << " on "
                                        << c.pixelWidth << "x" << c.pixelHeight);
        open(c.pixelWidth, c.pixelHeight, c.helm);
        const eng::Vec2 start(700.f, 300.f);
        m_host->touchBegan(1, start);
        m_host->touchMoved(1, eng::Vec2(start.x + c.drag, start.y));
        EXPECT_FLOAT_EQ(field()->command, c.command);
        EXPECT_FLOAT_EQ(deflection(), c.deflection);
        m_host->touchEnded(1, eng::Vec2(start.x + c.drag, start.y));
    }
}

// What the autopilot drags for a command gives that command, in either sense.
TEST_F(Steering, TheDragForACommandGivesThatCommand) {
    for (ZHelmSense helm : {ZHelmSense::Tiller, ZHelmSense::Wheel}) {
        SCOPED_TRACE(ZPlayerSettings::text(helm));
        open(1280, 800, helm);
        for (float command : {-10.f, -3.5f, 0.f, 0.25f, 7.f}) {
            m_host->touchBegan(1, eng::Vec2(700.f, 300.f));
            m_host->touchMoved(1, eng::Vec2(700.f + m_app->zoom->dragFor(command), 300.f));
            EXPECT_FLOAT_EQ(field()->command, command);
            m_host->touchEnded(1, eng::Vec2(700.f, 300.f));
        }
    }
}

// The helm shows the sense: a tiller turning about its end, or a wheel turning about its hub, both on
// the dial's centre.
TEST_F(Steering, TheHelmIsATillerOrAWheel) {
    struct Case {
        ZHelmSense helm;
        const char* frame;
        eng::Vec2 anchor;
    };
    const Case cases[] = {{ZHelmSense::Tiller, "Rudder3.png", {0.f, 0.5f}},
                          {ZHelmSense::Wheel, "HelmWheel.png", {0.5f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        open(1280, 800, c.helm);
        EXPECT_TRUE(tiller()->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(c.frame)));
        EXPECT_EQ(tiller()->getAnchorPoint(), c.anchor);
        EXPECT_EQ(tiller()->getPosition(), dial()->getPosition());
    }
}

TEST_F(Steering, OnlyTheSidewaysDistanceFromWhereTheTouchBeganCounts) {
    m_host->touchBegan(1, eng::Vec2(700.f, 300.f));
    EXPECT_EQ(field()->commands, 0) << "a touch that begins does not steer";
    m_host->touchMoved(1, eng::Vec2(760.f, 500.f));
    EXPECT_FLOAT_EQ(field()->command, 3.f);
    EXPECT_FLOAT_EQ(deflection(), 12.f);
    // Back above the starting point: no command, however far the finger went up or down.
    m_host->touchMoved(1, eng::Vec2(700.f, 900.f));
    EXPECT_FLOAT_EQ(field()->command, 0.f);
    EXPECT_FLOAT_EQ(deflection(), 0.f);
    m_host->touchMoved(1, eng::Vec2(700.f, 20.f));
    EXPECT_FLOAT_EQ(field()->command, 0.f);
}

TEST_F(Steering, TapShowsTheHelmUnderTheFingerThenHidesItWithTheRudderCentred) {
    m_host->touchBegan(1, eng::Vec2(700.f, 300.f));
    EXPECT_FLOAT_EQ(helm()->getPosition().x, 700.f);
    EXPECT_FLOAT_EQ(helm()->getPosition().y, 260.f);
    EXPECT_FLOAT_EQ(dial()->getRotation(), -90.f) << "the helm points up";
    m_host->runFor(0.5);
    EXPECT_EQ(dial()->getOpacity(), 255);
    EXPECT_EQ(tiller()->getOpacity(), 255);
    m_host->touchEnded(1, eng::Vec2(700.f, 300.f));
    EXPECT_EQ(field()->commands, 1);
    EXPECT_FLOAT_EQ(field()->command, 0.f);
    m_host->runFor(0.5);
    EXPECT_EQ(dial()->getOpacity(), 0);
    EXPECT_EQ(tiller()->getOpacity(), 0);
}

// A tap quicker than the fade-in still leaves the helm hidden.
TEST_F(Steering, QuickTapEndsHidden) {
    m_host->touchBegan(1, eng::Vec2(700.f, 300.f));
    m_host->runFor(0.1);
    m_host->touchEnded(1, eng::Vec2(700.f, 300.f));
    m_host->runFor(0.6);
    EXPECT_EQ(dial()->getOpacity(), 0);
    EXPECT_EQ(tiller()->getOpacity(), 0);
}

TEST_F(Steering, SecondFingerTakesOverTheStartingPointAndEitherEndCentresTheRudder) {
    m_host->touchBegan(1, eng::Vec2(400.f, 300.f));
    m_host->touchMoved(1, eng::Vec2(500.f, 300.f));
    EXPECT_FLOAT_EQ(field()->command, 5.f);
    m_host->touchBegan(2, eng::Vec2(1000.f, 600.f));
    EXPECT_FLOAT_EQ(helm()->getPosition().x, 1000.f);
    EXPECT_FLOAT_EQ(helm()->getPosition().y, 560.f);
    // The first finger's moves now count from where the second one came down.
    m_host->touchMoved(1, eng::Vec2(900.f, 300.f));
    EXPECT_FLOAT_EQ(field()->command, -5.f);
    m_host->touchMoved(2, eng::Vec2(1040.f, 600.f));
    EXPECT_FLOAT_EQ(field()->command, 2.f);
    m_host->touchEnded(1, eng::Vec2(900.f, 300.f));
    EXPECT_FLOAT_EQ(field()->command, 0.f);
    m_host->runFor(0.5);
    EXPECT_EQ(dial()->getOpacity(), 0);
}

// A touch the platform takes away (a call coming in, a system gesture) must not leave the rudder over.
TEST_F(Steering, CancelledTouchCentresTheRudderAndHidesTheHelm) {
    m_host->touchBegan(1, eng::Vec2(700.f, 300.f));
    m_host->touchMoved(1, eng::Vec2(900.f, 300.f));
    m_host->runFor(0.5);
    EXPECT_FLOAT_EQ(field()->command, 10.f);
    eng::TouchDispatcher::instance().touchCancelled(1, eng::Vec2(900.f, 300.f));
    EXPECT_FLOAT_EQ(field()->command, 0.f);
    m_host->runFor(0.5);
    EXPECT_EQ(dial()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(deflection(), 0.f) << "the tiller swung back";
}

TEST_F(Steering, EveryTickMovesTheViewAfterTheBoat) {
    m_app->zoom->update(0.04f);
    m_app->zoom->update(0.04f);
    EXPECT_EQ(field()->zoomUpdates, 2);
    EXPECT_FLOAT_EQ(field()->getPosition().x, 768.f) << "the field's origin is the middle of the lower edge";
    EXPECT_FLOAT_EQ(field()->getPosition().y, 0.f);
}

// The dial (160 x 320) stays whole on the screen: it reaches up from its pivot, so the pivot keeps 160
// from the sides and the top and half the tiller's width (16) from the bottom; 40 below the finger
// elsewhere.
TEST_F(Steering, HelmPivotStaysInsideTheScreenAtTheCorners) {
    open(2400, 1080);  // 1536 x 691
    const float w = window().width;
    const float h = window().height;
    ASSERT_FLOAT_EQ(h, 691.f);
    struct Case {
        eng::Vec2 touch, pivot;
    };
    const Case cases[] = {
        {{0.f, 0.f}, {160.f, 16.f}},
        {{w, 0.f}, {w - 160.f, 16.f}},
        {{0.f, h}, {160.f, h - 160.f}},
        {{w, h}, {w - 160.f, h - 160.f}},
        {{170.f, 210.f}, {170.f, 170.f}},
        {{200.f, 50.f}, {200.f, 16.f}},
        {{w / 2.f, h / 2.f}, {w / 2.f, h / 2.f - 40.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch at " << c.touch.x << ", " << c.touch.y);
        helm()->setPositionKeepingInScreen(c.touch);
        EXPECT_FLOAT_EQ(helm()->getPosition().x, c.pivot.x);
        EXPECT_FLOAT_EQ(helm()->getPosition().y, c.pivot.y);
    }
}

// A finger under the boat: the helm goes beside the boat, to the finger's side (the other side when the
// screen has no room there), never over it; a finger away from the boat keeps the helm under it.
TEST_F(Steering, TheHelmGoesBesideTheBoatWhenTheBoatWouldBeUnderIt) {
    open(2400, 1080);  // 1536 x 691
    const float w = window().width;
    const eng::Rect boat(w / 2.f - 90.f, 130.f, 180.f, 180.f);
    struct Case {
        const char* name;
        eng::Vec2 touch;
        bool moved;
        bool leftOfTheBoat;
    };
    const Case cases[] = {
        {"under the boat, a little left", {w / 2.f - 20.f, 100.f}, true, true},
        {"under the boat, a little right", {w / 2.f + 20.f, 100.f}, true, false},
        {"on the boat", {w / 2.f, 220.f}, true, false},
        {"far to the left", {200.f, 100.f}, false, true},
        {"above the boat", {w / 2.f, 560.f}, false, false},
    };
    for (const Case& c : cases) {
        helm()->setPositionKeepingInScreen(c.touch, boat);
        const eng::Vec2 pivot = helm()->getPosition();
        const eng::Rect reach = helm()->reachAroundPivot();
        const eng::Rect covered(pivot.x + reach.minX(), pivot.y + reach.minY(), reach.size.width,
                                reach.size.height);
        EXPECT_FALSE(covered.intersects(boat)) << c.name;
        EXPECT_GE(covered.minX(), 0.f) << c.name;
        EXPECT_LE(covered.maxX(), w) << c.name;
        EXPECT_GE(covered.minY(), 0.f) << c.name;
        if (c.moved) {
            EXPECT_EQ(covered.maxX() < boat.minX(), c.leftOfTheBoat) << c.name;
        } else {
            EXPECT_FLOAT_EQ(pivot.x, c.touch.x) << c.name;
        }
    }
    // Pressed against the left edge, the boat leaves no room on the finger's side: the helm goes right.
    const eng::Rect atTheEdge(100.f, 130.f, 180.f, 180.f);
    helm()->setPositionKeepingInScreen(eng::Vec2(150.f, 100.f), atTheEdge);
    EXPECT_GT(helm()->getPosition().x + helm()->reachAroundPivot().minX(), atTheEdge.maxX());
}

TEST_F(Steering, GlobalAngleIsBroughtIntoHalfATurnEitherWay) {
    struct Case {
        float radians, rotation;
    };
    const Case cases[] = {
        {kPi / 2.f, -90.f}, {3.f * kPi / 2.f, 90.f},  {-kPi / 2.f, 90.f},        {kPi, -180.f}, {-kPi, 180.f},
        {0.f, 0.f},         {5.f * kPi / 2.f, -90.f}, {-7.f * kPi / 2.f, -90.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.radians);
        helm()->setRudderRotation(25.f);
        helm()->setGlobalAngle(c.radians);
        EXPECT_NEAR(dial()->getRotation(), c.rotation, 1e-3f);
        EXPECT_FLOAT_EQ(tiller()->getRotation(), dial()->getRotation())
            << "a new base angle centres the tiller";
        helm()->setRudderRotation(40.f);
        EXPECT_NEAR(deflection(), 40.f, 1e-3f);
    }
}

TEST_F(Steering, ShowDuringHideFadesInAgainFromTransparentAndKeepsTheTiller) {
    helm()->setGlobalAngle(kPi / 2.f);
    helm()->show();
    EXPECT_EQ(dial()->getOpacity(), 0);
    m_host->runFor(0.25);
    EXPECT_NEAR(dial()->getOpacity(), 128, 6);
    m_host->runFor(0.25);
    EXPECT_EQ(tiller()->getOpacity(), 255);
    helm()->setRudderRotation(40.f);
    helm()->hide();
    m_host->runFor(0.15);
    const float swingingBack = deflection();
    EXPECT_GT(swingingBack, 5.f);
    EXPECT_LT(swingingBack, 35.f);
    EXPECT_LT(dial()->getOpacity(), 255);
    helm()->show();
    EXPECT_EQ(dial()->getOpacity(), 0);
    EXPECT_EQ(tiller()->getOpacity(), 0);
    m_host->runFor(0.5);
    EXPECT_EQ(dial()->getOpacity(), 255);
    EXPECT_EQ(tiller()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(deflection(), swingingBack) << "the tiller's return was cancelled";
}

}  // namespace
