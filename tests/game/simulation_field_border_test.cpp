#include <gtest/gtest.h>

#include "engine/Ref.h"
#include "simulation/ZFieldBorder.h"

namespace {

struct VisibleCase {
    const char* name;
    eng::Rect visible;
    int floats;
};

// A field of 960 × 480 points: floats every 48 points, 21 along the lower and the upper edges (the
// corners included), 9 more up each side. Only those near the view are drawn.
TEST(FieldBorder, DrawsOnlyTheFloatsNearTheView) {
    eng::RefPtr<ZFieldBorder> border(
        ZFieldBorder::create(eng::Size(960.f, 480.f), ZFieldBorder::Part::Floats));
    ASSERT_NE(border.get(), nullptr);
    const VisibleCase cases[] = {
        {"the whole field", eng::Rect(-600.f, -100.f, 1200.f, 700.f), 60},
        {"the middle, away from every border", eng::Rect(-200.f, 100.f, 400.f, 200.f), 0},
        {"the lower left corner", eng::Rect(-530.f, -60.f, 100.f, 100.f), 4},
        {"past the right border", eng::Rect(560.f, 0.f, 400.f, 480.f), 0},
        {"along the upper edge", eng::Rect(-48.f, 400.f, 96.f, 200.f), 5},
    };
    for (const VisibleCase& c : cases) {
        EXPECT_EQ(border->floatsWithin(c.visible), c.floats) << c.name;
    }
}

}  // namespace
