// The view keeps the boat in full view, clear of the HUD, wherever it is on the field and on every
// window shape: in the middle, against each border and in each corner; and before the start it shows
// the start band below the HUD.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/RaceFixture.h"
#include "race/ZLines.h"
#include "simulation/ZBoat.h"
#include "simulation/ZFieldCamera.h"
#include "simulation/ZSail.h"

namespace {

struct Shape {
    int width;
    int height;
};

const Shape kShapes[] = {{1280, 800}, {800, 480}, {1920, 1080}, {2400, 1080}};

class FieldView : public RaceTest {
protected:
    void placeBoat(b2Vec2 metres, float angle) {
        ZBoat* boat = race()->boat();
        b2Body* sail = boat->GetSail()->GetBody();
        sail->SetTransform(metres, sail->GetAngle());
        boat->GetBody()->SetTransform(metres, angle);
        boat->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        sail->SetLinearVelocity(b2Vec2(0.f, 0.f));
    }
    // Where the field point `p` is on the screen.
    eng::Vec2 onScreen(eng::Vec2 p) const {
        const eng::Vec2 zoom = field()->zoomPoint();
        return eng::Vec2(p.x - zoom.x + window().width / 2.f, p.y - zoom.y);
    }
};

// The field is 96 × 64 m; the boat's centre 1.5 m inside a border is as near to it as its hull lets it.
TEST_F(FieldView, TheBoatStaysInFullViewBelowTheHudAtEveryBorderAndCornerOnEveryShape) {
    const float xs[] = {-46.5f, 0.f, 46.5f};
    const float ys[] = {1.5f, 32.f, 62.5f};
    const float halfHull = ZFieldCamera::kHullLength / 2.f;
    for (const Shape& shape : kShapes) {
        open("Basic", shape.width, shape.height);
        race()->startStopWatch();
        const float free = window().height - info()->hudHeight();
        for (float x : xs) {
            for (float y : ys) {
                for (float angle : {0.f, b2_pi / 2.f}) {
                    placeBoat(b2Vec2(x, y), angle);
                    tick();
                    const eng::Vec2 boat = onScreen(race()->boat()->getPosition());
                    const std::string where = std::to_string(shape.width) + "x" +
                                              std::to_string(shape.height) + " at (" + std::to_string(x) +
                                              ", " + std::to_string(y) + ")";
                    EXPECT_GE(boat.x - halfHull, 0.f) << where;
                    EXPECT_LE(boat.x + halfHull, window().width) << where;
                    EXPECT_GE(boat.y - halfHull, 0.f) << where;
                    EXPECT_LE(boat.y + halfHull, free) << where << ": under the HUD";
                    // The margin itself: about two hull lengths where the view has room for them.
                    const eng::Vec2 margin = ZFieldCamera::margins({window(), info()->hudHeight()});
                    EXPECT_GE(std::min(boat.x, window().width - boat.x), margin.x - 3.f) << where;
                    EXPECT_GE(std::min(boat.y, free - boat.y), margin.y - 3.f) << where;
                }
            }
        }
    }
}

// A window that changes shape during a race: the view keeps the boat below the HUD laid out anew.
TEST_F(FieldView, TheViewFollowsTheHudThroughAWindowsNewShape) {
    open("Basic", 1280, 800, eng::Size(2400.f, 1080.f));
    race()->startStopWatch();
    for (const Shape& shape : {kShapes[3], kShapes[1], kShapes[0]}) {
        ASSERT_TRUE(m_host->resize(shape.width, shape.height));
        EXPECT_FLOAT_EQ(field()->hudHeight(), info()->hudHeight()) << shape.width << "x" << shape.height;
        placeBoat(b2Vec2(46.5f, 62.5f), 0.f);
        tick();
        const eng::Vec2 boat = onScreen(race()->boat()->getPosition());
        EXPECT_LE(boat.y + ZFieldCamera::kHullLength / 2.f, window().height - info()->hudHeight())
            << shape.width << "x" << shape.height;
    }
}

TEST_F(FieldView, InTheMiddleOfTheFieldTheViewShowsNothingBeyondIt) {
    for (const Shape& shape : kShapes) {
        open("Basic", shape.width, shape.height);
        race()->startStopWatch();
        placeBoat(b2Vec2(0.f, 32.f), 0.f);
        tick();
        const eng::Vec2 boat = onScreen(race()->boat()->getPosition());
        EXPECT_NEAR(boat.x, window().width / 2.f, 1.f);
        EXPECT_NEAR(boat.y, (window().height - info()->hudHeight()) / 2.f, 1.f)
            << "in the middle below the HUD";
    }
}

TEST_F(FieldView, AtTheStartTheStartBandIsBelowTheHudOnEveryShape) {
    for (const Shape& shape : kShapes) {
        open("Basic", shape.width, shape.height);
        tick();
        const eng::Rect band = race()->raceLines()->startLine();
        const float bandTop = onScreen(eng::Vec2(0.f, band.origin.y + band.size.height)).y;
        EXPECT_LE(bandTop, window().height - info()->hudHeight()) << shape.width << "x" << shape.height;
        EXPECT_GE(onScreen(eng::Vec2(0.f, band.origin.y)).y, 0.f);
        const eng::Vec2 boat = onScreen(race()->boat()->getPosition());
        EXPECT_GE(boat.y - ZFieldCamera::kHullLength / 2.f, 0.f) << shape.width << "x" << shape.height;
    }
}

}  // namespace
