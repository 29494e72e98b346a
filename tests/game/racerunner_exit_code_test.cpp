// The headless race's exit code and data folder: a race sailed to success still fails when a picture
// asked for cannot be written, and a data folder given is the one the race keeps its settings in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "race/ZRace.h"
#include "racerunner/RaceRunner.h"

namespace {

namespace fs = std::filesystem;

class RaceExitCode : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        m_options.course = "Basic";
        m_options.level = 0;
        m_options.seed = 7;
    }

    TemporaryFolder m_temporary;
    const fs::path m_folder = m_temporary.folder();
    RaceRunOptions m_options;
};

TEST_F(RaceExitCode, FailsWhenAPictureAskedForIsNotWritten) {
    const std::string good = (m_folder / "picture.png").string();
    const std::string bad = (m_folder / "no-folder" / "picture.png").string();
    struct Case {
        std::string screenshot;
        std::string track;
        int exitCode;
    };
    const Case cases[] = {{"", "", 0}, {good, good, 0}, {bad, "", 1}, {"", bad, 1}, {good, bad, 1}};
    for (const Case& c : cases) {
        m_options.screenshotPath = c.screenshot;
        m_options.trackPath = c.track;
        EXPECT_EQ(runHeadlessRace(m_options), c.exitCode)
            << "screenshot " << c.screenshot << ", track " << c.track;
    }
}

TEST_F(RaceExitCode, KeepsItsSettingsInTheDataFolderGiven) {
    m_options.userDataDirectory = (m_folder / "data").string();
    m_options.level = 1;
    const RaceRunResult result = RaceRunner::run(m_options);
    ASSERT_TRUE(result.ran);
    const std::unique_ptr<eng::SettingsStore> store =
        eng::SettingsStore::openAt((m_folder / "data" / "settings.db").string());
    // Set to 0 to sail level 1, then level 1 recorded as passed by the race's success.
    ASSERT_EQ(result.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(store->getIntegerForKey("Basic-lastPassedLevel", -7), 1);
}

// Another instance holds the store past the wait: the race cannot set up its level and says why,
// where it said the course had no such level.
TEST_F(RaceExitCode, AStoreThatCannotBeWrittenIsSaidSo) {
    m_options.userDataDirectory = (m_folder / "data").string();
    fs::create_directories(m_options.userDataDirectory);
    std::vector<std::string> log;
    eng::setLogSink([&](const eng::LogLine& line) { log.push_back(line.text); });
    auto other = eng::SettingsStore::openAt((m_folder / "data" / "settings.db").string());
    RaceRunResult result;
    ASSERT_TRUE(other->transaction([&] {
        result = RaceRunner::run(m_options);
        return true;
    }));
    eng::setLogSink(nullptr);
    EXPECT_FALSE(result.ran);
    const bool said = std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("cannot be written, so level 0 cannot be set up") != std::string::npos;
    });
    EXPECT_TRUE(said);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("has no level") != std::string::npos;
    }));
}

}  // namespace
