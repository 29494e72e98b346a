// Shared set-up of the race and score tests: a fresh settings store in a temporary folder, the virtual
// clock and a fixed random seed; the release pool is drained after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SettingsStore.h"
#include "game/race_steps.h"

class FreshStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        eng::FileUtils::setUserDataDirectory(m_folder + "/");
        eng::SettingsStore::resetInstance();
        eng::Clock::useVirtual();
        srand48(20261223);
    }

    void TearDown() override {
        eng::ReleasePool::drain();
        eng::SettingsStore::resetInstance();
        eng::setLogSink(nullptr);
    }

    static eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

    // Collects the log lines written from now on.
    void captureLog() {
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line.text); });
    }
    size_t logCount(const std::string& line) const {
        size_t count = 0;
        for (const std::string& l : m_log) {
            count += l == line ? 1 : 0;
        }
        return count;
    }

    TemporaryFolder m_temporary{"brisavel-race"};
    const std::string m_folder = m_temporary.path();
    std::vector<std::string> m_log;
};
