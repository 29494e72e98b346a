// The race screen on the window shapes players have (the height follows the window at 1536 units
// wide) and on every course: the minimap, the three information lines, the wind arrow wherever it
// points and the pause button each stay whole on the screen and clear of one another. A finger down
// mid-drag shows the helm under it. The screenshots of two shapes go to the folder named by
// BRISAVEL_SCREENSHOT_DIR when it is set (to look at them), else to the test's temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/RaceFixture.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "hud/ZRudderLayer.h"
#include "hud/ZSailingAidLayer.h"
#include "race/ZCourseRegistry.h"
#include "ui/ZAbstractDialog.h"

namespace {

struct Shape {
    int pixelWidth, pixelHeight;
    float designHeight;
};
const Shape kShapes[] = {{1280, 800, 960.f}, {800, 480, 921.f}, {1920, 1080, 864.f}, {2400, 1080, 691.f}};

struct Box {
    std::string what;
    eng::Rect rect;
};

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

class RaceScreenLayout : public RaceTest {
protected:
    // What the information layer shows, in window units. The arrow counts with the square it sweeps
    // when it turns.
    std::vector<Box> hudBoxes() const {
        std::vector<Box> boxes;
        const eng::Size map = minimap()->getContentSize();
        boxes.push_back(
            {"minimap", eng::Rect(minimap()->getPosition().x, minimap()->getPosition().y - map.height,
                                  map.width, map.height)});
        boxes.push_back({"level line", info()->levelLabel()->boundingBox()});
        boxes.push_back({"time line", info()->timeLabel()->boundingBox()});
        boxes.push_back({"wind line", info()->windLabel()->boundingBox()});
        const eng::Sprite* arrow = info()->windArrow();
        const eng::Size a = arrow->getContentSize();
        const float reach = std::max(a.width, a.height) / 2.f;
        boxes.push_back({"wind arrow", eng::Rect(arrow->getPosition().x - reach,
                                                 arrow->getPosition().y - reach, 2.f * reach, 2.f * reach)});
        const eng::Node* button = info()->pauseMenu()->getChildren().front();
        const eng::Rect inMenu = button->boundingBox();
        boxes.push_back(
            {"pause button", eng::Rect(inMenu.origin + info()->pauseMenu()->getPosition(), inMenu.size)});
        return boxes;
    }

    // The HUD's boxes, with the widest texts the lines show in a race, lie in the window and clear of
    // each other.
    void expectHudFits() const {
        info()->timeLabel()->setString("time 59:59.99");
        info()->windLabel()->setString("wind 10.0");
        const std::vector<Box> boxes = hudBoxes();
        const eng::Rect screen(0.f, 0.f, window().width, window().height);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const eng::Rect& r = boxes[i].rect;
            EXPECT_GT(r.size.width, 0.f) << boxes[i].what;
            EXPECT_TRUE(r.minX() >= 0.f && r.minY() >= 0.f && r.maxX() <= screen.maxX() &&
                        r.maxY() <= screen.maxY())
                << boxes[i].what << " leaves the screen";
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(overlap(r, boxes[j].rect)) << boxes[i].what << " overlaps " << boxes[j].what;
            }
        }
    }

    std::string screenshotFolder() const {
        const char* folder = std::getenv("BRISAVEL_SCREENSHOT_DIR");
        return folder && *folder ? folder : m_host->userDataDirectory();
    }
};

TEST_F(RaceScreenLayout, HudStaysOnTheScreenAndClearOfItselfOnEveryShapeAndCourse) {
    for (const Shape& shape : kShapes) {
        for (const std::string& course : ZCourseRegistry::courseNames()) {
            SCOPED_TRACE(testing::Message()
                         << course << " on " << shape.pixelWidth << "x" << shape.pixelHeight);
            open(course, shape.pixelWidth, shape.pixelHeight);
            ASSERT_FLOAT_EQ(window().height, shape.designHeight);
            tick();
            expectHudFits();
        }
    }
}

// A window resized or a phone turned in the middle of a race: the design resolution follows as at
// launch, the HUD hangs from the new top edge and the race goes on.
TEST_F(RaceScreenLayout, TheHudFollowsTheWindowThroughSizeChangesInARace) {
    open("Basic", 1280, 800, eng::Size(2400.f, 1080.f));
    tick();
    for (const Shape& shape : {kShapes[2], kShapes[3], Shape{800, 600, 1152.f}, kShapes[0]}) {
        SCOPED_TRACE(testing::Message() << shape.pixelWidth << "x" << shape.pixelHeight);
        const long steps = scene()->steps();
        ASSERT_TRUE(m_host->resize(shape.pixelWidth, shape.pixelHeight));
        ASSERT_FLOAT_EQ(window().height, shape.designHeight);
        tick(5);
        EXPECT_EQ(scene()->steps(), steps + 5);
        expectHudFits();
        const eng::Vec2 corner = info()->pauseMenu()->getPosition();
        EXPECT_EQ(corner.y, window().height) << "the pause button in the window's top-right corner";
        if (ZSailingAidLayer* aid = scene()->sailingAidLayer()) {
            EXPECT_FLOAT_EQ(aid->hint()->getPosition().y,
                            window().height * ZSailingAidLayer::kHintHeightShare);
        }
        ASSERT_TRUE(m_host->writeScreenshot(screenshotFolder() + "/race-resized-" +
                                            std::to_string(shape.pixelWidth) + "x" +
                                            std::to_string(shape.pixelHeight) + ".png"));
    }
    // The pause dialog of a race is laid out anew too.
    scene()->pauseRace();
    m_host->runFrames(2);
    ASSERT_TRUE(m_host->resize(2400, 1080));
    m_host->runFrames(1);
    ASSERT_NE(scene()->topDialog(), nullptr);
    EXPECT_EQ(scene()->topDialog()->getContentSize().height, window().height);
    ASSERT_TRUE(m_host->writeScreenshot(screenshotFolder() + "/race-paused-resized-2400x1080.png"));
}

// The helm's pivot sits 40 below the finger, and the dial is drawn there: the same frame drawn again
// without the helm differs inside the dial.
TEST_F(RaceScreenLayout, FingerDownMidDragShowsTheHelmAndTheScreensAreWritten) {
    for (const Shape& shape : {kShapes[0], kShapes[3]}) {
        SCOPED_TRACE(testing::Message() << shape.pixelWidth << "x" << shape.pixelHeight);
        open("Basic", shape.pixelWidth, shape.pixelHeight);
        tick(40);
        const std::string path = screenshotFolder() + "/race-" + std::to_string(shape.pixelWidth) + "x" +
                                 std::to_string(shape.pixelHeight);
        ASSERT_TRUE(m_host->writeScreenshot(path + ".png"));

        const eng::Vec2 finger(window().width * 0.6f, window().height * 0.45f);
        m_host->touchBegan(1, finger);
        m_host->runFor(0.6);
        m_host->touchMoved(1, finger + eng::Vec2(120.f, 10.f));
        m_host->runFrame();
        ZRudderLayer* helm = zoom()->rudderLayer();
        EXPECT_FLOAT_EQ(helm->getPosition().y, finger.y - 40.f);
        ASSERT_TRUE(m_host->writeScreenshot(path + "-drag.png"));

        // Inside the dial, left of its middle and clear of the tiller (turned right).
        const float pixelsPerUnit = float(shape.pixelWidth) / window().width;
        const eng::Vec2 inDial = helm->getPosition() + eng::Vec2(-60.f, 60.f);
        const int px = int(inDial.x * pixelsPerUnit);
        const int py = int(float(shape.pixelHeight) - inDial.y * pixelsPerUnit);
        const uint32_t withHelm = m_host->pixelAt(px, py);
        helm->setVisible(false);
        eng::SceneManager::instance().drawCurrentScene(m_host->renderer());
        EXPECT_NE(m_host->pixelAt(px, py), withHelm);
        m_host->touchEnded(1, finger);
    }
}

}  // namespace
