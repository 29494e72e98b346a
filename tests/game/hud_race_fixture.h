// A race on the screen as the player sees it, for the HUD tests: the real sailing field of a shipped
// course under the zoom layer, with the race information above it, in the headless host on a window
// of a chosen size and on the virtual clock. Race ticks come from the test (tick), actions and
// timers from the host's frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RaceHudApplication.h"
#include "ZInfoLayerForRace.h"
#include "ZRaceAgainstTime.h"
#include "ZSailingFieldLayer.h"
#include "ZSailingFieldMapLayer.h"
#include "ZZoomLayer.h"
#include "engine/HeadlessHost.h"
#include "engine/SceneManager.h"

class RaceHudTest : public testing::Test {
protected:
    void TearDown() override { close(); }

    // The race on `course` in a window of that many pixels; the test fails at once when it cannot.
    void open(const std::string& course = "Basic", int pixelWidth = 1536, int pixelHeight = 1024) {
        close();
        eng::HeadlessHost::Options options;
        options.pixelWidth = pixelWidth;
        options.pixelHeight = pixelHeight;
        options.drawEveryFrame = false;
        m_host = std::make_unique<eng::HeadlessHost>(options);
        m_app = std::make_unique<RaceHudApplication>(course);
        ASSERT_TRUE(m_host->launch(*m_app)) << course;
    }

    void close() {
        m_app.reset();
        m_host.reset();
    }

    ZRaceAgainstTime* race() const { return m_app->race(); }
    ZSailingFieldLayer* field() const { return m_app->field(); }
    ZInfoLayerForRace* info() const { return m_app->infoLayer(); }
    ZSailingFieldMapLayer* minimap() const { return m_app->infoLayer()->mapLayer(); }
    ZZoomLayer* zoom() const { return m_app->zoomLayer(); }
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) m_app->tick();
    }
    static eng::Size window() { return eng::SceneManager::instance().getWinSize(); }

    std::unique_ptr<eng::HeadlessHost> m_host;
    std::unique_ptr<RaceHudApplication> m_app;
};
