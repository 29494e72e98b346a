// A laid-out sailing field on the shipped map, shapes and sheets, in the headless host on the virtual
// clock: the race and its field as the race scene makes them, ticked by hand (tick) or by the host's
// frames (runFor), with or without the autopilot at the helm.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RaceRunner.h"
#include "RaceRunnerApplication.h"
#include "RaceTicker.h"
#include "ZBoat.h"
#include "ZConfig.h"
#include "ZRaceAgainstTime.h"
#include "ZSailingFieldLayer.h"
#include "engine/Clock.h"
#include "engine/HeadlessHost.h"

class SailingFieldTest : public testing::Test {
protected:
    // Builds the race on `course`; the test fails at once when it cannot.
    void launch(const std::string& course = "Basic", bool autopilot = false) {
        RaceRunOptions options;
        options.course = course;
        options.autopilot = autopilot;
        eng::HeadlessHost::Options hostOptions;
        hostOptions.drawEveryFrame = false;
        m_host = std::make_unique<eng::HeadlessHost>(hostOptions);
        m_app = std::make_unique<RaceRunnerApplication>(options);
        ASSERT_TRUE(m_host->launch(*m_app));
        ASSERT_NE(m_app->race(), nullptr);
        // Ticks come from the test from now on, unless it runs the host's frames.
        m_app->ticker()->unscheduleAllSelectors();
    }

    void TearDown() override {
        if (m_app) {
            m_app->endRace();
        }
        m_app.reset();
        m_host.reset();
    }

    ZRaceAgainstTime* race() const { return m_app->race(); }
    ZSailingFieldLayer* field() const { return m_app->field(); }
    ZBoat* boat() const { return m_app->race()->boat(); }
    b2Body* hull() const { return boat()->GetBody(); }

    // `count` race ticks of `dt` seconds, the virtual clock moving with them.
    void tick(int count = 1, float dt = ZConfig::updateFrequency()) {
        for (int i = 0; i < count; ++i) {
            eng::Clock::advance(dt);
            field()->update(dt);
            field()->updateZoomPoint();
        }
    }

    std::unique_ptr<eng::HeadlessHost> m_host;
    std::unique_ptr<RaceRunnerApplication> m_app;
};
