// A race as the player sees it: the game's real race scene on a shipped course (the sailing field under
// the zoom layer, the race information above it), launched through the application in the headless
// host on a window of a chosen size and on the virtual clock. The scene's own tick is stopped: race
// steps come from the test (tick), actions and timers from the host's frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ZConfig.h"
#include "engine/Clock.h"
#include "engine/HeadlessHost.h"
#include "engine/SceneManager.h"
#include "hud/ZInfoLayerForRace.h"
#include "hud/ZSailingFieldMapLayer.h"
#include "hud/ZZoomLayer.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZRaceScene.h"

class RaceTest : public testing::Test {
protected:
    void TearDown() override { close(); }

    // The race on `course` in a window of that many pixels, with room to resize it up to `room`; the
    // test fails at once when it cannot.
    void open(const std::string& course = "Basic", int pixelWidth = 1536, int pixelHeight = 1024,
              eng::Size room = eng::Size()) {
        close();
        HeadlessRace::Setup setup;
        setup.course = course;
        // The wind these tests were written for: the one the launch's seed gave when races drew from it.
        setup.raceSeed = setup.seed;
        setup.pixelWidth = pixelWidth;
        setup.pixelHeight = pixelHeight;
        setup.maxPixelWidth = int(room.width);
        setup.maxPixelHeight = int(room.height);
        m_game = std::make_unique<HeadlessRace>(setup);
        ASSERT_TRUE(m_game->ready()) << course;
        m_game->takeOverTicks();
        m_host = &m_game->host();
    }

    void close() {
        m_host = nullptr;
        m_game.reset();
    }

    ZRaceScene* scene() const { return m_game->scene(); }
    ZRaceAgainstTime* race() const { return m_game->race(); }
    ZSailingFieldLayer* field() const { return m_game->field(); }
    ZBoat* boat() const { return race()->boat(); }
    b2Body* hull() const { return boat()->GetBody(); }
    ZInfoLayerForRace* info() const { return scene()->infoLayer(); }
    ZSailingFieldMapLayer* minimap() const { return info()->mapLayer(); }
    ZZoomLayer* zoom() const { return scene()->zoomLayer(); }

    // `count` race steps of `dt` seconds as the scene runs them (field, view, information, ghost, aid,
    // the race's status), the virtual clock moving with them.
    void tick(int count = 1, float dt = ZConfig::updateFrequency()) {
        for (int i = 0; i < count; ++i) {
            eng::Clock::advance(dt);
            scene()->update(dt);
        }
    }
    static eng::Size window() { return eng::SceneManager::instance().getWinSize(); }

    std::unique_ptr<HeadlessRace> m_game;
    eng::HeadlessHost* m_host = nullptr;
};
