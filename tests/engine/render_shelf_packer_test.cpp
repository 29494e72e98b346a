// Shelf packing for the text atlas: rectangles never overlap and stay inside, a rectangle given back
// and asked for again at its size comes back in its place, freed neighbours join, small rectangles
// keep off tall shelves while there is room, and a full area refuses until something is given back.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/ShelfPacker.h"

namespace eng::test {
namespace {

bool overlap(const PackedRect& a, const PackedRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(ShelfPacker, RectanglesFillAShelfThenOpenTheNext) {
    ShelfPacker packer(100, 100);
    struct Case {
        int width, height;
        PackedRect expected;
    };
    const Case cases[] = {
        {60, 20, {0, 0, 60, 20}},   // the first shelf, as tall as its first rectangle
        {40, 18, {60, 0, 40, 18}},  // the rest of it
        {10, 20, {0, 20, 10, 20}},  // no room left on it: a second shelf below
        {90, 30, {0, 40, 90, 30}},  // too tall for both: a third
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::optional<PackedRect> rect = packer.allocate(c.width, c.height);
        ASSERT_TRUE(rect);
        EXPECT_EQ(*rect, c.expected);
    }
    EXPECT_EQ(packer.shelvesHeight(), 70);
}

TEST(ShelfPacker, ARectangleReplacedByOneOfItsSizeComesBackInItsPlace) {
    ShelfPacker packer(256, 256);
    const PackedRect before = *packer.allocate(30, 12);
    const PackedRect clock = *packer.allocate(50, 12);
    const PackedRect after = *packer.allocate(30, 12);
    PackedRect current = clock;
    for (int i = 0; i < 1000; ++i) {
        packer.release(current);
        current = *packer.allocate(50, 12);
        ASSERT_EQ(current, clock) << "frame " << i;
    }
    EXPECT_EQ(packer.shelvesHeight(), 12);
    EXPECT_FALSE(overlap(current, before));
    EXPECT_FALSE(overlap(current, after));
}

TEST(ShelfPacker, FreedNeighboursJoinIntoOneSpan) {
    ShelfPacker packer(100, 100);
    const PackedRect a = *packer.allocate(30, 10);
    const PackedRect b = *packer.allocate(30, 10);
    const PackedRect c = *packer.allocate(30, 10);
    ASSERT_TRUE(packer.allocate(10, 10));  // the shelf is full
    // Freed in either order, a and b make room for one rectangle as wide as both.
    packer.release(b);
    packer.release(a);
    EXPECT_EQ(packer.allocate(60, 10), (PackedRect{0, 0, 60, 10}));
    packer.release(PackedRect{0, 0, 60, 10});
    packer.release(c);
    EXPECT_EQ(packer.allocate(90, 10), (PackedRect{0, 0, 90, 10}));
}

TEST(ShelfPacker, SmallRectanglesKeepOffTallShelvesUntilTheAreaIsTaken) {
    ShelfPacker packer(100, 60);
    ASSERT_EQ(packer.allocate(50, 40), (PackedRect{0, 0, 50, 40}));
    // A quarter of the tall shelf's height: a shelf of its own while there is room for one.
    EXPECT_EQ(packer.allocate(20, 10), (PackedRect{0, 40, 20, 10}));
    EXPECT_EQ(packer.allocate(20, 10), (PackedRect{20, 40, 20, 10}));
    ASSERT_TRUE(packer.allocate(60, 10));  // fills the short shelf
    // No room for a new shelf of 12: the tall shelf takes it after all.
    EXPECT_EQ(packer.allocate(20, 12), (PackedRect{50, 0, 20, 12}));
}

TEST(ShelfPacker, AFullAreaRefusesUntilSomethingIsGivenBack) {
    ShelfPacker packer(64, 64);
    std::vector<PackedRect> taken;
    while (std::optional<PackedRect> rect = packer.allocate(16, 16)) taken.push_back(*rect);
    EXPECT_EQ(taken.size(), 16u);
    EXPECT_FALSE(packer.allocate(1, 1));
    packer.release(taken[5]);
    EXPECT_EQ(packer.allocate(16, 16), taken[5]);
    // Everything given back: the shelves go, and a rectangle as large as the area fits.
    for (const PackedRect& rect : taken) packer.release(rect);
    EXPECT_EQ(packer.shelvesHeight(), 0);
    EXPECT_EQ(packer.allocate(64, 64), (PackedRect{0, 0, 64, 64}));
}

TEST(ShelfPacker, AGrownAreaKeepsItsRectanglesAndWidensItsShelves) {
    ShelfPacker packer(100, 40);
    const PackedRect first = *packer.allocate(70, 20);
    const PackedRect below = *packer.allocate(100, 20);
    ASSERT_FALSE(packer.allocate(50, 20)) << "full";
    packer.grow(200, 80);
    EXPECT_EQ(packer.width(), 200);
    EXPECT_EQ(packer.height(), 80);
    // The first shelf's free end (70..100) joins the new width; the full one gets a span of its own.
    struct Case {
        int width, height;
        PackedRect expected;
    };
    const Case cases[] = {
        {130, 20, {70, 0, 130, 20}},
        {100, 20, {100, 20, 100, 20}},
        {150, 40, {0, 40, 150, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::optional<PackedRect> rect = packer.allocate(c.width, c.height);
        ASSERT_TRUE(rect);
        EXPECT_EQ(*rect, c.expected);
        EXPECT_FALSE(overlap(*rect, first) || overlap(*rect, below));
    }
    packer.grow(50, 10);  // never smaller
    EXPECT_EQ(packer.width(), 200);
    EXPECT_EQ(packer.height(), 80);
}

TEST(ShelfPacker, EmptyOrOversizedRectanglesAreRefused) {
    ShelfPacker packer(64, 32);
    for (const PackedRect& size : {PackedRect{0, 0, 0, 5}, PackedRect{0, 0, 5, 0}, PackedRect{0, 0, -1, 5},
                                   PackedRect{0, 0, 65, 5}, PackedRect{0, 0, 5, 33}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        EXPECT_FALSE(packer.allocate(size.width, size.height));
    }
    EXPECT_EQ(packer.shelvesHeight(), 0);
}

TEST(ShelfPacker, ManyAllocationsAndReleasesNeverOverlapOrLeaveTheArea) {
    ShelfPacker packer(512, 512);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> width(4, 120);
    std::uniform_int_distribution<int> height(8, 40);
    std::vector<PackedRect> live;
    int refused = 0;
    for (int step = 0; step < 5000; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            const size_t which = random() % live.size();
            packer.release(live[which]);
            live.erase(live.begin() + long(which));
            continue;
        }
        const std::optional<PackedRect> rect = packer.allocate(width(random), height(random));
        if (!rect) {
            ++refused;
            continue;
        }
        ASSERT_GE(rect->x, 0);
        ASSERT_GE(rect->y, 0);
        ASSERT_LE(rect->x + rect->width, 512);
        ASSERT_LE(rect->y + rect->height, 512);
        for (const PackedRect& other : live) ASSERT_FALSE(overlap(*rect, other)) << "step " << step;
        live.push_back(*rect);
    }
    EXPECT_GT(refused, 0) << "the area should have filled up at times";
    for (const PackedRect& rect : live) packer.release(rect);
    EXPECT_EQ(packer.shelvesHeight(), 0);
}

}  // namespace
}  // namespace eng::test
