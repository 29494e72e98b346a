// Folders a run cannot use: a data folder that cannot be made says so once and leaves the settings in
// memory; an asset folder that does not exist stops the launch with a content error naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// The tests aim the engine's data and asset folders at places under a temporary folder, some of
// them unusable, then check which folder the engine reports, whether a launch goes ahead and which
// log lines come out. The fixture gathers log lines through a sink, and the tests filter them by
// path. Sink, folders and settings store are shared by the process, so the fixture resets them
// after each test.
class LaunchCounter : public eng::Application {
public:
    int launches = 0;
    bool applicationDidFinishLaunching() override {
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class UnusableFolders : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        m_assets = eng::FileUtils::assetDirectory();
        // The stream is a temporary, closed at the end of the statement, so the file is on disk
        // before a test starts. No folder can be made beneath a plain file whatever the user's
        // rights, so `file/data` fails even for root.
        std::ofstream(m_folder / "file") << "not a folder";
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        // The sink holds `this`, so it must go before the fixture does; taken off first, it also
        // misses anything the resets below may log.
        eng::setLogSink(nullptr);
        eng::SettingsStore::resetInstance();
        eng::FileUtils::setUserDataDirectory("");
        eng::FileUtils::setAssetDirectory(m_assets);
    }

    // Lines at warning or above that name `text`.
    std::vector<eng::LogLine> problemsNaming(const std::string& text) const {
        std::vector<eng::LogLine> found;
        for (const eng::LogLine& line : m_log) {
            if (line.priority >= eng::LogPriority::Warning && line.text.find(text) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    TemporaryFolder m_temporary;
    // Initialised from `m_temporary`, so it must stay declared after it.
    const fs::path m_folder = m_temporary.folder();
    std::string m_assets;
    std::vector<eng::LogLine> m_log;
};

TEST_F(UnusableFolders, ADataFolderThatCannotBeMadeIsSaidOnceAndTheSettingsStayInMemory) {
    const std::string unusable = (m_folder / "file" / "data").string();
    eng::FileUtils::setUserDataDirectory(unusable);
    EXPECT_EQ(eng::FileUtils::userDataDirectory(), "");
    eng::SettingsStore& store = eng::SettingsStore::instance();
    store.setIntegerForKey("Basic-lastPassedLevel", 2);
    // The default of -1 differs from the stored 2, so a dropped value would show.
    EXPECT_EQ(store.getIntegerForKey("Basic-lastPassedLevel", -1), 2);
    EXPECT_EQ(store.path(), "");
    EXPECT_FALSE(fs::exists(m_folder / "file" / "data"));

    const std::vector<eng::LogLine> problems = problemsNaming(unusable);
    // Fatal, since `problems[0]` is read next.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].priority, eng::LogPriority::Warning);
    EXPECT_EQ(problems[0].category, eng::LogCategory::Engine);
    EXPECT_NE(problems[0].text.find("settings are kept in memory for this run"), std::string::npos)
        << problems[0].text;
}

TEST_F(UnusableFolders, AFileInPlaceOfTheDataFolderIsNotUsed) {
    eng::FileUtils::setUserDataDirectory((m_folder / "file").string());
    EXPECT_EQ(eng::FileUtils::userDataDirectory(), "");
    EXPECT_EQ(problemsNaming((m_folder / "file").string()).size(), 1u);
}

TEST_F(UnusableFolders, AHeadlessRunOnAnUnusableDataFolderStillLaunches) {
    eng::HeadlessHost::Options options;
    options.userDataDirectory = (m_folder / "file" / "data").string();
    eng::HeadlessHost host(options);
    LaunchCounter app;
    EXPECT_TRUE(host.launch(app));
    EXPECT_EQ(eng::FileUtils::userDataDirectory(), "");
    EXPECT_EQ(problemsNaming("file/data").size(), 1u);
}

TEST_F(UnusableFolders, AnAssetFolderThatDoesNotExistStopsTheLaunch) {
    eng::HeadlessHost::Options options;
    options.assetDirectory = (m_folder / "no-assets").string();
    eng::HeadlessHost host(options);
    LaunchCounter app;
    EXPECT_FALSE(host.launch(app));
    // Tells a refused launch from one where the application itself returned false.
    EXPECT_EQ(app.launches, 0);
    const std::vector<eng::LogLine> problems = problemsNaming("no-assets");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].priority, eng::LogPriority::Error);
    EXPECT_EQ(problems[0].category, eng::LogCategory::Content);
}

TEST_F(UnusableFolders, AnExistingAssetFolderLaunches) {
    eng::HeadlessHost::Options options;
    // This folder holds nothing but `file`: existing is enough, whatever is inside.
    options.assetDirectory = m_folder.string();
    eng::HeadlessHost host(options);
    LaunchCounter app;
    EXPECT_TRUE(host.launch(app));
    EXPECT_EQ(app.launches, 1);
}

}  // namespace
