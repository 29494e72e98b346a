// Primitive drawing: dots, segments, polygons and circles in the node's space, all in one call.
#include "engine/DrawNode.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// Shapes are recorded on a draw node, rendered to the black offscreen frame and checked by probing
// single pixels in scene coordinates, y up. A table covers each primitive's shape; further tests
// cover the node's transform and opacity, and the batching of mixed shapes into one draw call.
constexpr Color4F kRed{1, 0, 0, 1};
constexpr Color4F kBlue{0, 0, 1, 1};
// Zero alpha, so a polygon filled with it shows its border alone.
constexpr Color4F kClear{0, 0, 0, 0};

using DrawNodeTest = RenderTest;

bool lit(Color4B c) {
    // Above 60 rather than above 0, so a faint smoothed edge counts as unlit; the sum of the three
    // channels is an int and cannot wrap.
    return c.r + c.g + c.b > 60;
}

TEST_F(DrawNodeTest, EachPrimitiveCoversWhatItShould) {
    struct Probe {
        int x, y;
        bool lit;
    };
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas in the table must capture nothing.
        void (*draw)(DrawNode*);
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"dot",
         [](DrawNode* n) {
             // The point (25, 25) is about 7.1 from the centre, inside the dot's bounding square
             // but outside its radius of 5, so a square dot would fail.
             n->drawDot({20, 20}, 5, kRed);
         },
         {{20, 20, true}, {23, 20, true}, {20, 27, false}, {25, 25, false}}},
        {"segment with round ends",
         [](DrawNode* n) {
             // The probes at x 9 and 51 lie beyond the end points and are lit by the round ends
             // alone.
             n->drawSegment({10, 40}, {50, 40}, 2, kRed);
         },
         {{30, 40, true}, {9, 40, true}, {51, 40, true}, {30, 44, false}, {54, 40, false}}},
        {"filled polygon with border",
         [](DrawNode* n) {
             const Vec2 square[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
             n->drawPolygon(square, 4, kBlue, 2, kRed);
         },
         {{30, 30, true}, {10, 30, true}, {5, 30, false}}},
        {"outline polygon",
         [](DrawNode* n) {
             const Vec2 triangle[3] = {{10, 10}, {50, 10}, {30, 50}};
             n->drawPolygon(triangle, 3, kClear, 2, kRed);
         },
         {{30, 10, true}, {30, 25, false}}},
        // Centred on a pixel centre, so the two-unit ring covers the pixels 19 to 21 units away.
        {"circle outline",
         [](DrawNode* n) {
             n->drawCircle({32.5f, 32.5f}, 20, 40, kRed, false);
         },
         {{52, 32, true}, {32, 12, true}, {12, 32, true}, {32, 32, false}, {42, 32, false}, {54, 32, false}}},
        {"filled circle",
         [](DrawNode* n) {
             n->drawCircle({32, 32}, 20, 40, kRed, true);
         },
         {{32, 32, true}, {45, 32, true}, {32, 55, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, since shapes stay on a node until it is cleared.
        DrawNode* node = DrawNode::create();
        c.draw(node);
        drawFrame(node);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(lit(scenePixel(probe.x, probe.y)), probe.lit) << "at " << probe.x << ", " << probe.y;
        }
    }
}

TEST_F(DrawNodeTest, BorderAndFillColoursAndTheNodesTransformAndOpacity) {
    DrawNode* node = DrawNode::create();
    const Vec2 square[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    node->drawPolygon(square, 4, kBlue, 2, kRed);
    node->setPosition(32, 32);
    node->setScale(2);
    drawFrame(node);
    EXPECT_GT(scenePixel(32, 32).b, 250);
    EXPECT_EQ(scenePixel(32, 32).r, 0);
    // The square's left edge at -10 lands at 32 - 2 x 10 = 12; pixel 8 is nearly 12 units out in
    // the node's space, past the border.
    EXPECT_GT(scenePixel(12, 32).r, 250);  // the left border, moved and scaled with the node
    EXPECT_FALSE(lit(scenePixel(8, 32)));

    node->setOpacity(128);
    drawFrame(node);
    // Opacity 128 of 255 over black leaves full blue at about 128.
    EXPECT_NEAR(scenePixel(32, 32).b, 128, 3);
}

TEST_F(DrawNodeTest, EverythingGoesOutInOneCallUntilCleared) {
    DrawNode* node = DrawNode::create();
    node->drawDot({10, 10}, 3, kRed);
    node->drawSegment({0, 0}, {60, 60}, 1, kBlue);
    node->drawCircle({40, 20}, 8, 16, kRed, false);
    drawFrame(node);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);
    node->clear();
    EXPECT_EQ(node->vertexCount(), 0u);
    drawFrame(node);
    // An emptied node costs no draw call at all.
    EXPECT_EQ(renderer().drawCallsLastFrame(), 0);
    EXPECT_TRUE(litBox().empty());
}

}  // namespace
}  // namespace eng::test
