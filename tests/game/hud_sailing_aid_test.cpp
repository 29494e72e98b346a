// The sailing aid on a real field: the pinching hint, and the laylines of a buoy to windward, rebuilt
// only when the wind or the buoy changes and cut below the HUD.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "common/RaceFixture.h"
#include "engine/Label.h"
#include "hud/ZLaylines.h"
#include "hud/ZSailingAidLayer.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "simulation/ZSail.h"
#include "simulation/ZSailingPolar.h"

namespace {

class SailingAid : public RaceTest {
protected:
    ZSailingAidLayer* aid() const { return scene()->sailingAidLayer(); }
    b2Vec2 wind() const { return b2Vec2(race()->wind().x, race()->wind().y); }
    // Race steps for `seconds` with the boat held `offWind` radians off the wind, on starboard.
    void hold(float offWind, float seconds) {
        for (long step = 0; step < std::lround(seconds / ZConfig::updateFrequency()); ++step) {
            hull()->SetTransform(hull()->GetPosition(), ZSailingPolar::headingFor(wind(), offWind, true));
            hull()->SetAngularVelocity(0.f);
            tick();
        }
    }
    // The boat `metres` from the first buoy, the buoy lying `bearing` radians off the wind from it.
    void placeFromFirstBuoy(float metres, float bearing) {
        const ZBuoy* buoy = race()->boat()->getBuoyPassDetector()->getNextBuoyToPass();
        const b2Vec2 w = wind();
        const float intoWind = std::atan2(w.y, w.x) + b2_pi;
        const float towardsBuoy = intoWind + bearing;
        const b2Vec2 at =
            buoy->body()->GetPosition() - metres * b2Vec2(std::cos(towardsBuoy), std::sin(towardsBuoy));
        boat()->GetSail()->GetBody()->SetTransform(at, 0.f);
        hull()->SetTransform(at, intoWind + b2_pi / 2.f);
        hull()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    }
};

TEST_F(SailingAid, APinchingBoatIsToldToBearAwayAfterTwoSecondsAndNeverWithTheNoGoHint) {
    open();
    ASSERT_NE(aid(), nullptr);
    race()->startStopWatch();
    const float pinching = (ZSailingPolar::noGoHalfAngle() + ZSailingPolar::pinchingAngle()) / 2.f;
    hold(pinching, 1.8f);
    EXPECT_FALSE(aid()->isPinchingHintShowing()) << "not before two seconds";
    hold(pinching, 0.4f);
    EXPECT_TRUE(aid()->isPinchingHintShowing());
    EXPECT_FALSE(aid()->isShowing());
    EXPECT_EQ(aid()->pinchingHint()->getString(), ZSailingAidLayer::kPinchingHint);

    hold(ZSailingPolar::bestUpwindAngle(), 0.04f);
    EXPECT_FALSE(aid()->isPinchingHintShowing()) << "at the best upwind angle";

    hold(ZSailingPolar::noGoHalfAngle() / 2.f, 3.f);
    EXPECT_TRUE(aid()->isShowing()) << "in the no-go zone";
    EXPECT_FALSE(aid()->isPinchingHintShowing());
}

TEST_F(SailingAid, LaylinesOnlyForABuoyToWindwardRebuiltOnlyWhenTheWindOrTheBuoyChanges) {
    open();
    ASSERT_NE(aid(), nullptr);
    race()->startStopWatch();
    ZLaylines* laylines = aid()->laylines();
    // The buoy straight up the wind: the boat has to beat to it.
    placeFromFirstBuoy(10.f, 0.f);
    tick();
    EXPECT_TRUE(laylines->isVisible());
    const int builds = laylines->builds();
    int changes = 0;
    b2Vec2 lastWind = wind();
    eng::Vec2 lastBuoy = race()->boat()->getBuoyPassDetector()->getNextBuoyToPass()->position();
    for (int step = 0; step < 100; ++step) {
        placeFromFirstBuoy(10.f, 0.f);
        tick();
        const eng::Vec2 buoy = race()->boat()->getBuoyPassDetector()->getNextBuoyToPass()->position();
        changes += !(wind() == lastWind) || !(buoy == lastBuoy) ? 1 : 0;
        lastWind = wind();
        lastBuoy = buoy;
    }
    EXPECT_LT(changes, 50) << "four seconds hold a few wind shifts";
    EXPECT_EQ(laylines->builds() - builds, changes);

    // A buoy abeam or to leeward is sailed straight at: no laylines.
    for (float bearing : {b2_pi / 2.f, b2_pi}) {
        placeFromFirstBuoy(10.f, bearing);
        tick();
        EXPECT_FALSE(laylines->isVisible()) << bearing;
    }
}

struct CutCase {
    const char* name;
    eng::Vec2 from, to;
    std::optional<std::pair<eng::Vec2, eng::Vec2>> expected;
};

// Below a HUD whose band starts at y = 500.
TEST(Laylines, AreCutWhereTheHudBegins) {
    const CutCase cases[] = {
        {"below", {0.f, 0.f}, {100.f, 400.f}, std::pair{eng::Vec2(0.f, 0.f), eng::Vec2(100.f, 400.f)}},
        {"under the HUD", {0.f, 600.f}, {100.f, 900.f}, std::nullopt},
        {"up into the HUD", {0.f, 0.f}, {0.f, 1000.f}, std::pair{eng::Vec2(0.f, 0.f), eng::Vec2(0.f, 500.f)}},
        {"down out of it",
         {200.f, 700.f},
         {0.f, 300.f},
         std::pair{eng::Vec2(100.f, 500.f), eng::Vec2(0.f, 300.f)}},
    };
    for (const CutCase& c : cases) {
        const auto part = ZLaylines::below(c.from, c.to, 500.f);
        ASSERT_EQ(part.has_value(), c.expected.has_value()) << c.name;
        if (!part) continue;
        EXPECT_NEAR(part->first.x, c.expected->first.x, 1e-3f) << c.name;
        EXPECT_NEAR(part->first.y, c.expected->first.y, 1e-3f) << c.name;
        EXPECT_NEAR(part->second.x, c.expected->second.x, 1e-3f) << c.name;
        EXPECT_NEAR(part->second.y, c.expected->second.y, 1e-3f) << c.name;
    }
}

}  // namespace
