#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "simulation/ZStepInterpolation.h"

namespace {

struct BetweenCase {
    const char* name;
    ZStepInterpolation::Pose from;
    ZStepInterpolation::Pose to;
    float fraction;
    ZStepInterpolation::Pose expected;
};

TEST(StepInterpolation, DrawsBetweenTheTwoPosesTurningTheShortWayRound) {
    const std::vector<BetweenCase> cases = {
        {"start", {{0.f, 0.f}, 10.f}, {{40.f, -20.f}, 30.f}, 0.f, {{0.f, 0.f}, 10.f}},
        {"a quarter", {{0.f, 0.f}, 10.f}, {{40.f, -20.f}, 30.f}, 0.25f, {{10.f, -5.f}, 15.f}},
        {"the end", {{0.f, 0.f}, 10.f}, {{40.f, -20.f}, 30.f}, 1.f, {{40.f, -20.f}, 30.f}},
        {"through north", {{0.f, 0.f}, 350.f}, {{0.f, 0.f}, 10.f}, 0.5f, {{0.f, 0.f}, 360.f}},
        {"back through north", {{0.f, 0.f}, 10.f}, {{0.f, 0.f}, -350.f}, 0.5f, {{0.f, 0.f}, 10.f}},
        {"a turn of −170", {{0.f, 0.f}, 100.f}, {{0.f, 0.f}, -70.f}, 0.5f, {{0.f, 0.f}, 15.f}},
        {"the last step's own angle", {{0.f, 0.f}, 350.f}, {{0.f, 0.f}, 10.f}, 1.f, {{0.f, 0.f}, 10.f}},
    };
    for (const BetweenCase& c : cases) {
        const ZStepInterpolation::Pose drawn = ZStepInterpolation::between(c.from, c.to, c.fraction);
        EXPECT_FLOAT_EQ(drawn.position.x, c.expected.position.x) << c.name;
        EXPECT_FLOAT_EQ(drawn.position.y, c.expected.position.y) << c.name;
        EXPECT_FLOAT_EQ(drawn.rotation, c.expected.rotation) << c.name;
    }
}

// A node moved by two steps, then drawn at a fraction: drawn between them while the field draws, back
// at the last step's pose afterwards; an emitter keeps its drawn place until the next step.
TEST(StepInterpolation, PutsDrawnPosesOnTheNodesOnlyWhileDrawingExceptOnEmitters) {
    eng::RefPtr<eng::Node> boat(eng::Node::create());
    eng::RefPtr<eng::Node> wake(eng::Node::create());
    eng::RefPtr<eng::Node> still(eng::Node::create());
    still->setPosition(eng::Vec2(5.f, 5.f));
    ZStepInterpolation interpolation;
    const std::vector<ZStepInterpolation::Moving> moving = {{boat.get(), true, false},
                                                            {wake.get(), false, true}};
    interpolation.stepped(moving, eng::Vec2(0.f, 0.f));
    boat->setPosition(eng::Vec2(100.f, 0.f));
    boat->setRotation(90.f);
    wake->setPosition(eng::Vec2(0.f, 50.f));
    interpolation.stepped(moving, eng::Vec2(100.f, 0.f));
    interpolation.setFraction(0.5f);

    EXPECT_FLOAT_EQ(interpolation.drawnCamera().x, 50.f);
    EXPECT_FLOAT_EQ(interpolation.drawnPose(boat.get()).position.x, 50.f);
    EXPECT_FLOAT_EQ(interpolation.drawnPose(still.get()).position.x, 5.f) << "not moved by the steps";
    interpolation.applyForDrawing();
    EXPECT_FLOAT_EQ(boat->getPosition().x, 50.f);
    EXPECT_FLOAT_EQ(boat->getRotation(), 45.f);
    EXPECT_FLOAT_EQ(wake->getPosition().y, 50.f) << "emitters are placed by the frame, not the drawing";
    interpolation.restoreAfterDrawing();
    EXPECT_FLOAT_EQ(boat->getPosition().x, 100.f);
    EXPECT_FLOAT_EQ(boat->getRotation(), 90.f);

    interpolation.placeEmitters();
    EXPECT_FLOAT_EQ(wake->getPosition().y, 25.f);
    // The next step writes the emitter's own place; the kept drawn one is not taken for it.
    wake->setPosition(eng::Vec2(0.f, 60.f));
    interpolation.stepped(moving, eng::Vec2(100.f, 0.f));
    interpolation.setFraction(0.f);
    EXPECT_FLOAT_EQ(interpolation.drawnPose(wake.get()).position.y, 50.f);
}

// A floating object that came with the last step has no pose before it: it is drawn where it is.
TEST(StepInterpolation, ANodeNewToTheStepsStartsStill) {
    eng::RefPtr<eng::Node> object(eng::Node::create());
    object->setPosition(eng::Vec2(30.f, 40.f));
    ZStepInterpolation interpolation;
    interpolation.stepped({}, eng::Vec2(0.f, 0.f));
    interpolation.stepped({{object.get(), false, false}}, eng::Vec2(0.f, 0.f));
    interpolation.setFraction(0.3f);
    EXPECT_FLOAT_EQ(interpolation.drawnPose(object.get()).position.x, 30.f);
    EXPECT_FLOAT_EQ(interpolation.drawnPose(object.get()).position.y, 40.f);
}

}  // namespace
