// The HUD under a dialog: it fades out as a dialog slides over the race and comes back as it leaves,
// so no line of the HUD shows through a dialog's text.
#include <gtest/gtest.h>

#include "common/RaceFixture.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "hud/ZHudFade.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZAbstractSceneLayer.h"

namespace {

class HudUnderDialogs : public RaceTest {
protected:
    // A frame drawn into a renderer that draws nothing: the scene sets its HUD's opacity as it draws.
    void drawFrame() {
        m_host->runFrame();
        eng::Renderer null(nullptr);
        null.beginFrame(eng::Color4B{0, 0, 0, 255});
        eng::SceneManager::instance().drawCurrentScene(null);
        null.endFrame();
    }
    void drawFor(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) drawFrame();
    }
};

TEST_F(HudUnderDialogs, TheHudGoesWhenThePauseDialogCoversTheRaceAndFadesBackWithTheRace) {
    open("Basic", 2400, 1080);
    drawFrame();
    EXPECT_EQ(scene()->hudOpacity(), 255);
    EXPECT_EQ(info()->timeLabel()->getDisplayedOpacity(), 255);

    // The first dialog over the race comes at once, not sliding: so does the HUD go.
    scene()->pauseRace();
    drawFrame();
    EXPECT_EQ(scene()->hudOpacity(), 0);
    // Every part of the HUD, down to the minimap's markers and the pause button.
    EXPECT_EQ(info()->timeLabel()->getDisplayedOpacity(), 0);
    EXPECT_EQ(info()->windArrow()->getDisplayedOpacity(), 0);
    EXPECT_EQ(minimap()->boatMarker()->getDisplayedOpacity(), 0);
    EXPECT_EQ(minimap()->background()->getDisplayedOpacity(), 0);
    for (eng::Node* button : info()->pauseMenu()->getChildren()) {
        EXPECT_EQ(button->getDisplayedOpacity(), 0);
    }
    drawFor(3.0);  // a long pause: the HUD stays away
    EXPECT_EQ(scene()->hudOpacity(), 0);

    scene()->resumeRace();
    drawFor(ZAbstractSceneLayer::kSlideDuration);
    while (scene()->isDialogOpen()) drawFrame();
    drawFor(ZHudFade::kFadeSeconds / 2.0);
    EXPECT_GT(scene()->hudOpacity(), 64);
    EXPECT_LT(scene()->hudOpacity(), 192);
    drawFor(ZHudFade::kFadeSeconds);
    EXPECT_EQ(scene()->hudOpacity(), 255);
    // Each part back at its own opacity: the minimap's see-through fill does not dim what it holds.
    EXPECT_EQ(info()->timeLabel()->getDisplayedOpacity(), 255);
    EXPECT_EQ(minimap()->boatMarker()->getDisplayedOpacity(), 255);
    EXPECT_EQ(minimap()->background()->getDisplayedOpacity(), minimap()->background()->getOpacity());
    EXPECT_LT(minimap()->background()->getOpacity(), 255);
}

}  // namespace
