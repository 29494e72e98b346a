// Binary records in tables of their own beside the settings: kept across a reopen, replaced whole,
// removed, and never mixed up with the settings or another table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TemporaryFolder.h"
#include "engine/SettingsStore.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

class SettingsBlobTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_temporary.made()); }
    std::string path() const { return (m_folder / "settings.db").string(); }

    TemporaryFolder m_temporary{"brisavel-blobs"};
    const fs::path m_folder = m_temporary.folder();
};

TEST_F(SettingsBlobTest, RecordsSurviveAReopenAndAreReplacedWhole) {
    // Bytes of every value, zeros included, and a long record.
    std::string bytes;
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7));
    {
        auto store = SettingsStore::openAt(path());
        EXPECT_FALSE(store->getBlob("ghosts", "Basic-0")) << "no table yet";
        ASSERT_TRUE(store->setBlob("ghosts", "Basic-0", "old"));
        ASSERT_TRUE(store->setBlob("ghosts", "Basic-0", bytes));
        ASSERT_TRUE(store->setBlob("ghosts", "Basic-1", std::string("\0\1", 2)));
        store->setStringForKey("Basic-0", "a setting");
    }
    auto store = SettingsStore::openAt(path());
    ASSERT_FALSE(store->path().empty()) << "a store with a table of records is still ours";
    EXPECT_EQ(store->getBlob("ghosts", "Basic-0"), bytes);
    EXPECT_EQ(store->getBlob("ghosts", "Basic-1"), std::string("\0\1", 2));
    EXPECT_EQ(store->getStringForKey("Basic-0"), "a setting");
    EXPECT_FALSE(store->getBlob("other", "Basic-0")) << "tables are apart";
    store->removeBlob("ghosts", "Basic-0");
    EXPECT_FALSE(store->getBlob("ghosts", "Basic-0"));
    EXPECT_TRUE(store->getBlob("ghosts", "Basic-1"));
}

TEST_F(SettingsBlobTest, TableNamesAreHeldToPlainIdentifiers) {
    auto store = SettingsStore::openAt(path());
    for (const char* name : {"", "1ghosts", "ghosts; DROP TABLE settings", "gh\"osts", "settings\""}) {
        EXPECT_FALSE(store->setBlob(name, "k", "v")) << name;
        EXPECT_FALSE(store->getBlob(name, "k")) << name;
    }
    store->setIntegerForKey("kept", 3);
    EXPECT_EQ(store->getIntegerForKey("kept"), 3);
}

TEST_F(SettingsBlobTest, AStoreInMemoryKeepsRecordsForTheRun) {
    // A plain file where the store's folder should be: the store cannot be a file.
    const fs::path blocker = m_folder / "blocker";
    { std::ofstream(blocker) << "x"; }
    auto store = SettingsStore::openAt((blocker / "settings.db").string());
    ASSERT_TRUE(store->path().empty());
    ASSERT_TRUE(store->setBlob("ghosts", "k", "v"));
    EXPECT_EQ(store->getBlob("ghosts", "k"), std::string("v"));
}

}  // namespace
