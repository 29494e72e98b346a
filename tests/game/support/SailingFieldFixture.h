// A race scene on the shipped map, shapes and sheets, launched through the application in the
// headless host on the virtual clock: the race and its field ticked by hand (tick), the scene's own
// tick stopped so that nothing else moves them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ZConfig.h"
#include "engine/Clock.h"
#include "engine/HeadlessHost.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"

class SailingFieldTest : public testing::Test {
protected:
    // Builds the race on `course`; the test fails at once when it cannot.
    void launch(const std::string& course = "Basic") {
        HeadlessRace::Setup setup;
        setup.course = course;
        m_game = std::make_unique<HeadlessRace>(setup);
        ASSERT_TRUE(m_game->ready());
        m_game->takeOverTicks();
        m_host = &m_game->host();
    }

    void TearDown() override {
        m_host = nullptr;
        m_game.reset();
    }

    ZRaceAgainstTime* race() const { return m_game->race(); }
    ZSailingFieldLayer* field() const { return m_game->field(); }
    ZBoat* boat() const { return m_game->race()->boat(); }
    b2Body* hull() const { return boat()->GetBody(); }

    // `count` race ticks of `dt` seconds, the virtual clock moving with them.
    void tick(int count = 1, float dt = ZConfig::updateFrequency()) {
        for (int i = 0; i < count; ++i) {
            eng::Clock::advance(dt);
            field()->update(dt);
            field()->updateZoomPoint();
        }
    }

    std::unique_ptr<HeadlessRace> m_game;
    eng::HeadlessHost* m_host = nullptr;
};
