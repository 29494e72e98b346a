// Installation settings from the environment and from the product's file (brisavel.conf for the game,
// which every test program makes current) in the user data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "engine/Config.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Product.h"

namespace fs = std::filesystem;
using eng::Config;

namespace {

// Checks how a setting is looked up: first in an environment variable named after the product and
// the setting, then in the product's file of key = value lines. The fixture points the user data
// folder at a temporary one and captures the log; tests write the file and ask Config::value,
// which gives nullopt when neither place has the setting. Variables, working directory and current
// product belong to the whole process, so tests that change them must put them back.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        eng::FileUtils::setUserDataDirectory(m_folder.string() + "/");
        unsetenv("BRISAVEL_ANALYTICS_APP_KEY");
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line.text); });
    }
    void TearDown() override {
        unsetenv("BRISAVEL_ANALYTICS_APP_KEY");
        eng::setLogSink(nullptr);
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next lookup.
    void writeConfig(const std::string& text) { std::ofstream(m_folder / "brisavel.conf") << text; }

    TemporaryFolder m_temporary{"brisavel-config"};
    // Must stay declared after m_temporary, which it reads while the members are initialised in
    // order.
    const fs::path m_folder = m_temporary.folder();
    std::vector<std::string> m_log;
};

TEST(ConfigNames, EnvironmentVariableNames) {
    // Bytes other than letters and digits become underscores. The last name gets two of them
    // because its final letter takes two bytes in UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"analytics_app_key", "BRISAVEL_ANALYTICS_APP_KEY"},
        {"plugin_dir", "BRISAVEL_PLUGIN_DIR"},
        {"plugin-dir.2", "BRISAVEL_PLUGIN_DIR_2"},
        {"Zoë", "BRISAVEL_ZO__"},
    };
    for (const auto& [name, variable] : cases) EXPECT_EQ(Config::environmentName(name), variable) << name;
}

TEST_F(ConfigTest, ReadsTheFileLineByLine) {
    writeConfig(
        "# analytics\n"
        "\n"
        "  analytics_app_key   =   ABCDEFGHIJ0123456789  \n"
        "analytics_app_key_old = OLD\n"
        "plugin_dir=/opt/brisavel/plugins\n"
        "query = a=b=c\n"
        "empty =\n"
        "twice = first\n"
        "twice = second\n"
        "windows = line\r\n");
    // Only the first equals sign splits a line, the last of two equal keys wins, and a key with
    // nothing after the sign gives an empty string rather than nullopt. Asking for the start of a
    // longer key finds nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"analytics_app_key", "ABCDEFGHIJ0123456789"},
        {"plugin_dir", "/opt/brisavel/plugins"},
        {"query", "a=b=c"},
        {"empty", ""},
        {"twice", "second"},
        {"windows", "line"},
        {"analytics", std::nullopt},
        {"# analytics", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Config::value(name), expected) << name;
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ConfigTest, TheEnvironmentWinsOverTheFileUnlessItIsEmpty) {
    writeConfig("analytics_app_key = FROMFILE000000000000\n");
    setenv("BRISAVEL_ANALYTICS_APP_KEY", "FROMENVIRONMENT00000", 1);
    EXPECT_EQ(Config::value("analytics_app_key"), "FROMENVIRONMENT00000");
    // An empty variable counts as not set, unlike an empty value in the file.
    setenv("BRISAVEL_ANALYTICS_APP_KEY", "", 1);
    EXPECT_EQ(Config::value("analytics_app_key"), "FROMFILE000000000000");
}

TEST_F(ConfigTest, NoFileMeansNoValue) {
    EXPECT_EQ(Config::value("analytics_app_key"), std::nullopt);
}

TEST_F(ConfigTest, WithoutAUserDataFolderNoFileIsRead) {
    const fs::path startFolder = fs::current_path();
    writeConfig("plugin_dir = /from/the/start/folder\n");
    // The current folder now holds a matching file, so a lookup that joined the empty folder name
    // with the file name would find it.
    fs::current_path(m_folder);
    eng::FileUtils::setUserDataDirectory("");
    EXPECT_EQ(Config::value("plugin_dir"), std::nullopt);
    fs::current_path(startFolder);
}

TEST_F(ConfigTest, AMalformedLineIsReportedWithoutItsContent) {
    writeConfig("SECRETKEYWITHOUTEQUALS\nplugin_dir = /x\n");
    EXPECT_EQ(Config::value("plugin_dir"), "/x");
    ASSERT_EQ(m_log.size(), 1u);
    // Lines are counted from 1, and the valid line after the bad one is still read.
    EXPECT_NE(m_log[0].find("line 1"), std::string::npos) << m_log[0];
    EXPECT_EQ(m_log[0].find("SECRET"), std::string::npos) << m_log[0];
}

// The engine names nothing itself: another product reads its own variables and file, a nameless one
// reads neither.
TEST_F(ConfigTest, SettingsFollowTheCurrentProductsName) {
    const eng::Product game = eng::Product::current();
    writeConfig("plugin_dir = /game\n");
    std::ofstream(m_folder / "dinghy-2.conf") << "plugin_dir = /dinghy\n";
    setenv("BRISAVEL_ANALYTICS_APP_KEY", "GAMEKEY", 1);
    setenv("DINGHY_2_ANALYTICS_APP_KEY", "DINGHYKEY", 1);

    // The file name uses the product name as it is, dinghy-2.conf, while the variable prefix turns
    // it into DINGHY_2.
    eng::Product::makeCurrent(eng::Product{"dinghy-2", "Dinghy", ""});
    EXPECT_EQ(Config::environmentName("analytics_app_key"), "DINGHY_2_ANALYTICS_APP_KEY");
    EXPECT_EQ(Config::value("analytics_app_key"), "DINGHYKEY");
    EXPECT_EQ(Config::value("plugin_dir"), "/dinghy");

    eng::Product::makeCurrent(eng::Product{});
    EXPECT_EQ(Config::environmentName("analytics_app_key"), "");
    EXPECT_EQ(Config::value("analytics_app_key"), std::nullopt);
    EXPECT_EQ(Config::value("plugin_dir"), std::nullopt);

    // Restores the product for later tests and shows that nothing read for the other two was kept.
    eng::Product::makeCurrent(game);
    EXPECT_EQ(Config::value("analytics_app_key"), "GAMEKEY");
    EXPECT_EQ(Config::value("plugin_dir"), "/game");
    unsetenv("DINGHY_2_ANALYTICS_APP_KEY");
}

}  // namespace
