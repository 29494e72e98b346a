// The pointer to the next mark: at the free view's edge, pointing from the boat at the mark, with the
// distance in metres; gone while the mark is in view.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/RaceFixture.h"
#include "engine/Label.h"
#include "hud/ZMarkPointer.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "simulation/ZSail.h"

namespace {

struct PointerCase {
    const char* name;
    eng::Vec2 mark;
    std::optional<eng::Vec2> expected;  // none: in view
    float rotation;
};

// A free view of 1280 × 600 with the boat in its middle; the pointer keeps 56 points from its edges.
TEST(MarkPointer, StandsAtTheEdgeOfTheViewOnTheLineFromTheBoatToTheMark) {
    const eng::Vec2 boat(640.f, 300.f);
    const std::vector<PointerCase> cases = {
        {"ahead", {640.f, 2000.f}, eng::Vec2(640.f, 544.f), -90.f},
        {"to the right", {5000.f, 300.f}, eng::Vec2(1224.f, 300.f), 0.f},
        {"behind", {640.f, -900.f}, eng::Vec2(640.f, 56.f), 90.f},
        {"to the left", {-300.f, 300.f}, eng::Vec2(56.f, 300.f), 180.f},
        // Up and to the right at 45°: the top of the frame comes first.
        {"up and right", {2640.f, 2300.f}, eng::Vec2(884.f, 544.f), -45.f},
        {"in view", {900.f, 500.f}, std::nullopt, 0.f},
        {"just past the edge, its picture still showing", {1290.f, 300.f}, std::nullopt, 0.f},
    };
    for (const PointerCase& c : cases) {
        const std::optional<ZMarkPointer::Placement> placed =
            ZMarkPointer::place(boat, c.mark, 1280.f, 600.f);
        ASSERT_EQ(placed.has_value(), c.expected.has_value()) << c.name;
        if (!placed) continue;
        EXPECT_NEAR(placed->position.x, c.expected->x, 0.01f) << c.name;
        EXPECT_NEAR(placed->position.y, c.expected->y, 0.01f) << c.name;
        EXPECT_NEAR(std::remainder(placed->rotation - c.rotation, 360.f), 0.f, 0.01f) << c.name;
    }
}

// From a boat near a corner of the view the pointer still lies on the frame and points at the mark.
TEST(MarkPointer, FromABoatNearTheViewsEdgeItStaysOnTheFrame) {
    const eng::Vec2 boat(100.f, 80.f);
    for (const eng::Vec2 mark :
         {eng::Vec2(-500.f, 80.f), eng::Vec2(100.f, -700.f), eng::Vec2(3000.f, 3000.f)}) {
        const std::optional<ZMarkPointer::Placement> placed = ZMarkPointer::place(boat, mark, 1280.f, 600.f);
        ASSERT_TRUE(placed.has_value());
        const eng::Vec2 p = placed->position;
        const bool onFrame = std::abs(p.x - 56.f) < 0.01f || std::abs(p.x - 1224.f) < 0.01f ||
                             std::abs(p.y - 56.f) < 0.01f || std::abs(p.y - 544.f) < 0.01f;
        EXPECT_TRUE(onFrame) << p.x << ", " << p.y;
        EXPECT_GE(p.x, 56.f - 0.01f);
        EXPECT_LE(p.y, 544.f + 0.01f);
    }
}

// Above the free view lies the HUD's band: open sea but for the HUD's pieces. A mark there is in view
// unless a piece covers it.
TEST(MarkPointer, AMarkInTheHudsBandIsInViewUnlessThePiecesOfTheHudCoverIt) {
    const eng::Vec2 boat(640.f, 300.f);
    const std::vector<eng::Rect> hud = {eng::Rect(0.f, 650.f, 400.f, 150.f),
                                        eng::Rect(1180.f, 700.f, 100.f, 100.f)};
    EXPECT_FALSE(ZMarkPointer::place(boat, eng::Vec2(800.f, 720.f), 1280.f, 600.f, 800.f, hud).has_value());
    EXPECT_TRUE(ZMarkPointer::place(boat, eng::Vec2(200.f, 720.f), 1280.f, 600.f, 800.f, hud).has_value());
    EXPECT_TRUE(ZMarkPointer::place(boat, eng::Vec2(1230.f, 760.f), 1280.f, 600.f, 800.f, hud).has_value());
    EXPECT_TRUE(ZMarkPointer::place(boat, eng::Vec2(800.f, 900.f), 1280.f, 600.f, 800.f, hud).has_value())
        << "above the window";
}

class MarkPointerOnTheField : public RaceTest {};

TEST_F(MarkPointerOnTheField, PointsAtTheNextBuoyWithItsDistanceAndGoesWhenItIsInView) {
    for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{2400, 1080}}) {
        open("Basic", width, height);
        race()->startStopWatch();
        tick();
        ZMarkPointer* pointer = info()->markPointer();
        const ZBuoy* first = race()->boat()->getBuoyPassDetector()->getNextBuoyToPass();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(pointer->nextMark(), first->position());
        ASSERT_TRUE(pointer->isVisible()) << "the first buoy is far up the field";
        const eng::Vec2 between = first->position() - race()->boat()->getPosition();
        const long metres = std::lround(std::hypot(between.x, between.y) / 64.f);
        EXPECT_EQ(pointer->distanceLabel()->getString(), std::to_string(metres) + " m");

        // Three metres short of the buoy it is in view: no pointer.
        const b2Vec2 near(first->body()->GetPosition().x, first->body()->GetPosition().y - 3.f);
        race()->boat()->GetSail()->GetBody()->SetTransform(near, 0.f);
        race()->boat()->GetBody()->SetTransform(near, b2_pi / 2.f);
        tick();
        EXPECT_FALSE(pointer->isVisible()) << width << "x" << height;
    }
}

}  // namespace
