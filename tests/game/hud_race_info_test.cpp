// The race information layer and its minimap on the shipped Basic course: the level, time and wind
// lines, the wind arrow's flash-and-turn, the pause button's place among the touch handlers, the
// minimap's scale and bars, the next buoy's blinking and the boat marker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/RaceFixture.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/race_steps.h"
#include "hud/ZRudderLayer.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZLines.h"
#include "simulation/ZBoat.h"
#include "ui/ZColors.h"

namespace {

constexpr float kPi = 3.1415927f;

class RaceInfo : public RaceTest {
protected:
    void SetUp() override { open("Basic"); }

    eng::Sprite* arrow() const { return info()->windArrow(); }
    // Frames for `seconds` of the actions' time.
    void wait(double seconds) { m_host->runFor(seconds); }
    eng::Vec2 pauseButtonCentre() const { return eng::Vec2(window().width - 64.f, window().height - 64.f); }
};

TEST_F(RaceInfo, LinesReadTheLevelTheTimeAndTheWind) {
    // A new layer reads its placeholders until its first tick.
    ZInfoLayerForRace* fresh = ZInfoLayerForRace::create(race(), field(), nullptr, nullptr);
    EXPECT_EQ(fresh->levelLabel()->getString(), "Level 1 - max 160s");
    EXPECT_EQ(fresh->timeLabel()->getString(), "time 00:00:000");
    EXPECT_EQ(fresh->windLabel()->getString(), "wind 0.0");
    fresh->update(0.f);
    EXPECT_EQ(fresh->timeLabel()->getString(), "time 00:00.00") << "no time before the start";
    char wind[32];
    std::snprintf(wind, sizeof wind, "wind %.1f", race()->wind().length());
    EXPECT_EQ(fresh->windLabel()->getString(), wind) << "the race's wind";

    race()->startStopWatch();
    runRaceSteps(*race(), 65.24);
    info()->update(0.f);
    EXPECT_EQ(info()->timeLabel()->getString(), "time 01:05.24");
}

// The arrow image points right at rotation 0, so it turns to −atan2(y, x) in degrees.
TEST_F(RaceInfo, WindLineAndArrowFollowTheWind) {
    struct Case {
        eng::Vec2 wind;
        const char* text;
        float rotation;
    };
    const Case cases[] = {
        {{3.f, 4.f}, "wind 5.0", -53.130102f}, {{0.f, 2.f}, "wind 2.0", -90.f},
        {{-1.f, 0.f}, "wind 1.0", -180.f},     {{0.f, -6.f}, "wind 6.0", 90.f},
        {{0.26f, 0.f}, "wind 0.3", 0.f},       {{-4.f, -4.f}, "wind 5.7", 135.f},
    };
    wait(1.4);  // the turn to the race's first wind
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        info()->showWind(c.wind);
        EXPECT_EQ(info()->windLabel()->getString(), c.text);
        wait(1.4);
        EXPECT_NEAR(arrow()->getRotation(), c.rotation, 1e-3f);
        EXPECT_EQ(arrow()->numberOfRunningActions(), 0u);
        EXPECT_EQ(arrow()->getColor(), (eng::Color3B{255, 255, 255}));
    }
}

TEST_F(RaceInfo, ArrowFlashesOrangeWhileItTurnsAndIsNotRestartedMeanwhile) {
    wait(1.4);  // the turn to the race's first wind
    info()->showWind(eng::Vec2(0.f, -6.f));
    wait(1.4);
    ASSERT_FLOAT_EQ(arrow()->getRotation(), 90.f);
    info()->showWind(eng::Vec2(0.f, 2.f));
    wait(0.3);
    EXPECT_EQ(arrow()->getColor(), (eng::Color3B{255, 193, 30}));
    EXPECT_FLOAT_EQ(arrow()->getRotation(), 90.f) << "the turn starts after the flash";
    // A shift during the turn is not followed yet...
    info()->showWind(eng::Vec2(-1.f, 0.f));
    EXPECT_EQ(info()->windLabel()->getString(), "wind 1.0") << "the text always is";
    wait(1.0);
    EXPECT_FLOAT_EQ(arrow()->getRotation(), -90.f);
    EXPECT_EQ(arrow()->getColor(), (eng::Color3B{255, 255, 255}));
    // ... but at the first tick after the sequence.
    info()->showWind(eng::Vec2(-1.f, 0.f));
    wait(1.3);
    EXPECT_FLOAT_EQ(arrow()->getRotation(), -180.f);
    // The same wind again starts nothing.
    info()->showWind(eng::Vec2(-1.f, 0.f));
    EXPECT_EQ(arrow()->numberOfRunningActions(), 0u);
}

// Under an open dialog (priority −100) the button does nothing; a touch anywhere else steers; a touch
// on the button pauses the race and does not steer.
TEST_F(RaceInfo, PauseButtonAnswersAfterDialogsAndBeforeTheSteering) {
    eng::Sprite* dial = zoom()->rudderLayer()->semiCircleSprite();
    struct Dialog : eng::TouchHandler {
        bool touchBegan(eng::Touch*) override {
            ++touches;
            return true;
        }
        int touches = 0;
    } dialog;
    eng::TouchDispatcher::instance().addTargetedHandler(&dialog, -100, true);
    m_host->tap(pauseButtonCentre());
    EXPECT_EQ(dialog.touches, 1);
    EXPECT_FALSE(race()->isPaused());
    eng::TouchDispatcher::instance().removeHandler(&dialog);

    m_host->touchBegan(1, eng::Vec2(700.f, 300.f));
    wait(0.5);
    EXPECT_EQ(dial->getOpacity(), 255);
    m_host->touchEnded(1, eng::Vec2(700.f, 300.f));
    EXPECT_FALSE(race()->isPaused());
    wait(0.5);

    m_host->tap(pauseButtonCentre());
    EXPECT_TRUE(race()->isPaused());
    EXPECT_TRUE(scene()->isDialogOpen()) << "the pause dialog";
    wait(0.2);
    EXPECT_EQ(dial->getOpacity(), 0) << "the helm did not show";
}

TEST_F(RaceInfo, PauseStopsTheLayersOwnActionsOnly) {
    wait(1.4);  // the turn to the race's first wind
    info()->runAction(eng::DelayTime::create(1.f));
    info()->showWind(eng::Vec2(0.f, 2.f));
    info()->pause();
    wait(2.0);
    EXPECT_EQ(info()->numberOfRunningActions(), 1u) << "paused";
    EXPECT_FLOAT_EQ(arrow()->getRotation(), -90.f) << "a child's action went on";
    info()->resume();
    wait(1.1);
    EXPECT_EQ(info()->numberOfRunningActions(), 0u);
}

// Basic's field is 6144 x 4096 on a 1536-wide window: a quarter of the window wide, scale 16.
TEST_F(RaceInfo, MinimapIsAQuarterOfTheWindowWideAndHangsBelowItsOrigin) {
    EXPECT_FLOAT_EQ(minimap()->mapScale(), 16.f);
    EXPECT_FLOAT_EQ(minimap()->getContentSize().width, 384.f);
    EXPECT_FLOAT_EQ(minimap()->getContentSize().height, 256.f);
    EXPECT_FLOAT_EQ(minimap()->background()->getPosition().y, -256.f);
    EXPECT_EQ(minimap()->background()->getZOrder(), -1);
    EXPECT_FLOAT_EQ(minimap()->getPosition().x, 7.f);
    EXPECT_FLOAT_EQ(minimap()->getPosition().y, window().height - 7.f);
    const eng::Vec2 origin = minimap()->toMapPoint(eng::Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(origin.x, 192.f);
    EXPECT_FLOAT_EQ(origin.y, 0.f);
    const eng::Vec2 corner = minimap()->toMapPoint(eng::Vec2(3072.f, 4096.f));
    EXPECT_FLOAT_EQ(corner.x, 384.f);
    EXPECT_FLOAT_EQ(corner.y, 256.f);
}

TEST_F(RaceInfo, LineBarsKeepAtLeastTwoUnitsEachWay) {
    struct Case {
        eng::Rect line;
        eng::Rect bar;
    };
    const Case cases[] = {
        {{-800.f, 320.f, 1600.f, 5.f}, {142.f, 20.f, 100.f, 2.f}},
        {{1600.f, 2000.f, 5.f, 800.f}, {292.f, 125.f, 2.f, 50.f}},
        {{0.f, 0.f, 0.f, 0.f}, {192.f, 0.f, 2.f, 2.f}},
        {{-320.f, 640.f, 640.f, 64.f}, {172.f, 40.f, 40.f, 4.f}},
    };
    for (const Case& c : cases) {
        eng::ColorLayer* bar = minimap()->createLine(c.line);
        SCOPED_TRACE(testing::Message() << "line " << c.line.origin.x << ", " << c.line.origin.y << ", "
                                        << c.line.size.width << " x " << c.line.size.height);
        EXPECT_EQ(bar->boundingBox(), c.bar);
        EXPECT_EQ(bar->getColor(),
                  (eng::Color3B{ZColors::ORANGE4.r, ZColors::ORANGE4.g, ZColors::ORANGE4.b}));
    }
    // The course's own lines, as drawn.
    const std::vector<eng::Node*>& pieces = minimap()->background()->getChildren();
    ASSERT_GE(pieces.size(), 2u);
    for (eng::Node* bar : {pieces[0], pieces[1]}) {
        EXPECT_GE(bar->getContentSize().width, 2.f);
        EXPECT_GE(bar->getContentSize().height, 2.f);
    }
}

// A course much taller than wide would make a quarter-window-wide minimap taller than the screen.
TEST_F(RaceInfo, TallCourseMakesANarrowerMinimapOfAtMostHalfTheWindowHeight) {
    field()->setContentSize(eng::Size(2560.f, 5120.f));
    ZSailingFieldMapLayer* tall = ZSailingFieldMapLayer::create(race(), field());
    EXPECT_FLOAT_EQ(tall->getContentSize().height, window().height / 2.f);
    EXPECT_FLOAT_EQ(tall->getContentSize().width, window().height / 4.f) << "the field's aspect is kept";
    EXPECT_FLOAT_EQ(tall->toMapPoint(eng::Vec2(0.f, 0.f)).x, tall->getContentSize().width / 2.f);
}

TEST_F(RaceInfo, NextBuoyBlinksWithItsSignUntilItIsRounded) {
    const std::vector<ZSailingFieldMapLayer::BuoyMarker>& markers = minimap()->buoyMarkers();
    ASSERT_EQ(markers.size(), race()->course()->buoys()->size());
    ASSERT_GE(markers.size(), 2u);
    auto dot = [&](size_t i) { return markers[i].second->getChildByTag(ZSailingFieldMapLayer::kDotTag); };
    auto sign = [&](size_t i) {
        return markers[i].second->getChildByTag(ZSailingFieldMapLayer::kDirectionSignTag);
    };
    ZBuoy* first = markers[0].first;

    tick();  // the race has started: the first buoy is the next to round
    ASSERT_TRUE(first->buoyBlinking());
    eng::Action* blink = dot(0)->getActionByTag(ZSailingFieldMapLayer::kBlinkActionTag);
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(sign(0)->isVisible());
    EXPECT_EQ(dot(1)->getActionByTag(ZSailingFieldMapLayer::kBlinkActionTag), nullptr);
    EXPECT_FALSE(sign(1)->isVisible());
    const eng::Color4B red = first->buoyColor();
    EXPECT_EQ(dot(0)->getColor(), (eng::Color3B{red.r, red.g, red.b}));
    EXPECT_EQ(markers[0].second->getPosition(), minimap()->toMapPoint(first->position()));

    wait(0.5);
    EXPECT_LT(dot(0)->getOpacity(), 10) << "half a blink: faded out";
    tick(5);
    EXPECT_EQ(dot(0)->getActionByTag(ZSailingFieldMapLayer::kBlinkActionTag), blink) << "not restarted";

    first->stopNextBuoyAnimation();
    tick();
    EXPECT_EQ(dot(0)->getActionByTag(ZSailingFieldMapLayer::kBlinkActionTag), nullptr);
    EXPECT_EQ(dot(0)->getOpacity(), 255);
    EXPECT_FALSE(sign(0)->isVisible());
    EXPECT_EQ(dot(0)->getColor(), (eng::Color3B{ZColors::GREEN4.r, ZColors::GREEN4.g, ZColors::GREEN4.b}));
}

TEST_F(RaceInfo, BoatMarkerSitsAndTurnsAsTheBoat) {
    tick();
    eng::Sprite* boat = minimap()->boatMarker();
    EXPECT_FLOAT_EQ(boat->getRotation(), -90.f) << "the boat starts pointing up the map";
    EXPECT_EQ(boat->getPosition(), minimap()->toMapPoint(field()->getPlayerBoatPosition()));
    race()->boat()->SetAngle(kPi / 4.f);
    tick();
    EXPECT_NEAR(boat->getRotation(), -45.f, 0.5f);
}

// A boat pinned in a corner of the field: its marker stays whole inside the minimap.
TEST_F(RaceInfo, TheBoatMarkerStaysInsideTheMinimapWhenTheBoatIsInACorner) {
    const eng::Size map = minimap()->getContentSize();
    eng::Sprite* boat = minimap()->boatMarker();
    const float reach = std::max(boat->getContentSize().width, boat->getContentSize().height) / 2.f;
    for (b2Vec2 corner : {b2Vec2(-47.f, 1.f), b2Vec2(47.f, 1.f), b2Vec2(-47.f, 63.f), b2Vec2(47.f, 63.f)}) {
        race()->boat()->GetBody()->SetTransform(corner, 0.f);
        tick(1, 0.f);
        const eng::Vec2 at = boat->getPosition();
        EXPECT_GE(at.x - reach, 0.f) << corner.x << ", " << corner.y;
        EXPECT_LE(at.x + reach, map.width) << corner.x << ", " << corner.y;
        EXPECT_GE(at.y - reach, 0.f) << corner.x << ", " << corner.y;
        EXPECT_LE(at.y + reach, map.height) << corner.x << ", " << corner.y;
    }
}

}  // namespace
