// A settings store that is a copy in memory of a file another instance holds (a second browser tab):
// it reads what was saved, keeps its own writes for the run, says that nothing was stored, and leaves
// the file exactly as it found it, whole, damaged or missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

class SettingsCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line.text); });
    }
    void TearDown() override {
        SettingsStore::setSharedStoreReadOnly(false);
        eng::FileUtils::setUserDataDirectory("");
        eng::setLogSink(nullptr);
    }
    std::string storePath() const { return m_temporary.file("settings.db"); }

    // Every file of the folder with a digest of its bytes; the shared-memory index is left out, as
    // every reader of the file writes it and nothing is saved in it.
    std::map<std::string, size_t> folderBytes() const {
        std::map<std::string, size_t> files;
        for (const auto& entry : fs::directory_iterator(m_temporary.folder())) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::hash<std::string>()(
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        return files;
    }
    // Saved values of each kind and a record; the store closes without folding its log, so the values
    // are in the -wal file as another instance leaves them.
    void saveSomething() const {
        auto saved = SettingsStore::openAt(storePath());
        ASSERT_TRUE(saved->isDurable());
        saved->setIntegerForKey("level", 3);
        saved->setStringForKey("name", "Alpha");
        saved->setBoolForKey("music", true);
        ASSERT_TRUE(saved->setBlob("ghosts", "Basic-0", "track"));
    }

    TemporaryFolder m_temporary{"brisavel-copy"};
    std::vector<std::string> m_log;
};

TEST_F(SettingsCopyTest, ACopyReadsWhatWasSavedAndKeepsItsOwnWritesForTheRunOnly) {
    saveSomething();
    const auto before = folderBytes();
    ASSERT_TRUE(before.count("settings.db-wal"));
    {
        auto copy = SettingsStore::copyOf(storePath());
        EXPECT_FALSE(copy->isDurable());
        EXPECT_EQ(copy->getIntegerForKey("level"), 3);
        EXPECT_EQ(copy->getStringForKey("name"), "Alpha");
        EXPECT_TRUE(copy->getBoolForKey("music"));
        EXPECT_EQ(copy->getBlob("ghosts", "Basic-0").value_or(""), "track");

        copy->setStringForKey("name", "Bravo");
        EXPECT_FALSE(copy->transaction([&] {
            copy->setIntegerForKey("level", 4);
            return copy->setBlob("ghosts", "Basic-0", "another");
        }));
        EXPECT_EQ(copy->getStringForKey("name"), "Bravo");
        EXPECT_EQ(copy->getIntegerForKey("level"), 4);
    }
    EXPECT_EQ(folderBytes(), before);
    auto reopened = SettingsStore::openAt(storePath());
    EXPECT_EQ(reopened->getStringForKey("name"), "Alpha");
    EXPECT_EQ(reopened->getIntegerForKey("level"), 3);
}

TEST_F(SettingsCopyTest, AMissingOrDamagedFileGivesAnEmptyCopyAndStaysAsItWas) {
    {
        auto copy = SettingsStore::copyOf(storePath());
        copy->setIntegerForKey("level", 1);
        EXPECT_EQ(copy->getIntegerForKey("level"), 1);
    }
    EXPECT_TRUE(folderBytes().empty()) << "a copy of no file makes none";

    {
        std::ofstream damaged(storePath(), std::ios::binary);
        damaged << "SQLite format 3" << std::string(200, 'x');
    }
    const auto before = folderBytes();
    {
        auto copy = SettingsStore::copyOf(storePath());
        EXPECT_EQ(copy->getIntegerForKey("level", -1), -1);
        copy->setIntegerForKey("level", 2);
        EXPECT_EQ(copy->getIntegerForKey("level"), 2);
    }
    EXPECT_EQ(folderBytes(), before) << "the damaged file is neither moved aside nor written";
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("cannot read"), std::string::npos) << m_log[0];
}

TEST_F(SettingsCopyTest, TheSharedStoreIsACopyWhileAnotherInstanceHoldsTheFolder) {
    saveSomething();
    const auto before = folderBytes();
    eng::FileUtils::setUserDataDirectory(m_temporary.path());
    SettingsStore::setSharedStoreReadOnly(true);
    SettingsStore& held = SettingsStore::instance();
    EXPECT_FALSE(held.isDurable());
    EXPECT_EQ(held.getStringForKey("name"), "Alpha");
    EXPECT_FALSE(held.transaction([&] {
        held.setStringForKey("name", "Bravo");
        return true;
    }));
    EXPECT_EQ(held.getStringForKey("name"), "Bravo");
    SettingsStore::setSharedStoreReadOnly(false);
    EXPECT_EQ(folderBytes(), before);

    SettingsStore& own = SettingsStore::instance();
    EXPECT_TRUE(own.isDurable());
    EXPECT_EQ(own.getStringForKey("name"), "Alpha");
    EXPECT_TRUE(own.transaction([&] {
        own.setStringForKey("name", "Charlie");
        return true;
    }));
    SettingsStore::resetInstance();
    EXPECT_EQ(SettingsStore::openAt(storePath())->getStringForKey("name"), "Charlie");
}

}  // namespace
