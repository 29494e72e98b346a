// Nine-slice images: corners keep their size while edges and centre stretch; all nine parts in one call.
#include "engine/NineSliceSprite.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

// "nine.png" is 9 x 9 pixels: nine 3 x 3 cells of distinct colours, row by row from the top-left.
constexpr Color4B kCell[3][3] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
    {{255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}},
    {{128, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 128, 255}},
};

using NineSliceTest = RenderTest;

void expectColour(Color4B actual, Color4B expected) {
    EXPECT_NEAR(actual.r, expected.r, 3);
    EXPECT_NEAR(actual.g, expected.g, 3);
    EXPECT_NEAR(actual.b, expected.b, 3);
}

TEST_F(NineSliceTest, StretchedToABoxTheCornersKeepTheirSize) {
    NineSliceSprite* box = NineSliceSprite::create("nine.png");
    EXPECT_EQ(box->getContentSize(), Size(9, 9));
    EXPECT_EQ(box->getCapInsets(), Rect(3, 3, 3, 3));
    box->setPreferredSize(Size(60, 30));
    box->setAnchorPoint(Vec2(0, 0));
    box->setPosition(2, 2);
    drawFrame(box);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);

    // Scene x of the three columns' middles and of the three rows' middles (top row first).
    const int columns[3] = {3, 32, 60};
    const int rows[3] = {30, 17, 3};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            expectColour(scenePixel(columns[column], rows[row]), kCell[row][column]);
        }
    }
    // The top-left corner is exactly 3 x 3 units: x 2..4, y 29..31.
    expectColour(scenePixel(2, 31), kCell[0][0]);
    expectColour(scenePixel(4, 29), kCell[0][0]);
    expectColour(scenePixel(5, 29), kCell[0][1]);
    expectColour(scenePixel(4, 28), kCell[1][0]);
    const Box lit = litBox();
    EXPECT_EQ(lit.minX, 2);
    EXPECT_EQ(lit.maxX, 61);
    EXPECT_EQ(lit.minY, 2);
    EXPECT_EQ(lit.maxY, 31);
}

TEST_F(NineSliceTest, CustomInsetsAndABoxSmallerThanTheCaps) {
    // One-pixel borders: everything else is the stretched middle.
    NineSliceSprite* thin = NineSliceSprite::create("nine.png", Rect(1, 1, 7, 7));
    thin->setContentSize(Size(40, 40));
    thin->setPosition(32, 32);
    drawFrame(thin);
    const Box lit = litBox();
    EXPECT_EQ(lit.width(), 40);
    EXPECT_EQ(lit.height(), 40);
    expectColour(scenePixel(12, 51), kCell[0][0]);

    // A 4 x 4 box cannot hold two 3-unit caps: they shrink to share it, nothing spills out.
    NineSliceSprite* tiny = NineSliceSprite::create("nine.png");
    tiny->setContentSize(Size(4, 4));
    tiny->setAnchorPoint(Vec2(0, 0));
    tiny->setPosition(10, 10);
    drawFrame(tiny);
    const Box small = litBox();
    EXPECT_EQ(small.minX, 10);
    EXPECT_EQ(small.maxX, 13);
    expectColour(scenePixel(10, 13), kCell[0][0]);
    expectColour(scenePixel(13, 10), kCell[2][2]);
}

TEST_F(NineSliceTest, AMissingImageDrawsNothing) {
    LogCapture log;
    NineSliceSprite* box = NineSliceSprite::create("nowhere.png");
    ASSERT_NE(box, nullptr);
    box->setContentSize(Size(20, 20));
    drawFrame(box);
    EXPECT_TRUE(litBox().empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace eng::test
