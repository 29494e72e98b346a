// How often the settings store makes the disk sync: once per value a player saves (that is what makes
// it durable), and next to never for opening, reading and closing. The test program counts the calls
// by standing in for the C library's fdatasync and fsync, which SQLite calls.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "common/TemporaryFolder.h"
#include "engine/SettingsStore.h"

namespace {

std::atomic<int> s_syncs{0};

}  // namespace

// A statically linked web build has no next definition to forward to: there the stand-ins would
// replace the C library's syncs for every test of the program, so the web build keeps its own.
#ifndef __EMSCRIPTEN__
namespace {

using SyncFunction = int (*)(int);

int forward(const char* name, int fd) {
    ++s_syncs;
    auto real = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name));
    return real ? real(fd) : 0;
}

}  // namespace

extern "C" int fdatasync(int fd) {
    return forward("fdatasync", fd);
}
extern "C" int fsync(int fd) {
    return forward("fsync", fd);
}
#endif

namespace {

namespace fs = std::filesystem;
using eng::SettingsStore;

class SettingsStoreSyncTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_temporary.made()); }
    std::string path() const { return (m_folder / "settings.db").string(); }
    // The syncs made while `step` runs.
    template <typename Step>
    int syncsOf(Step step) {
        const int before = s_syncs;
        step();
        return s_syncs - before;
    }

    TemporaryFolder m_temporary{"brisavel-syncs"};
    const fs::path m_folder = m_temporary.folder();
};

TEST_F(SettingsStoreSyncTest, EverySetSyncsAndNothingElseDoesBeyondANewFilesFirstSetUp) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "counts syncs by standing in for the C library's, which a static web build cannot";
#endif
    std::unique_ptr<SettingsStore> store;
    // A new file is made durable once, not step by step.
    EXPECT_EQ(syncsOf([&] { store = SettingsStore::openAt(path()); }), 1);
    ASSERT_EQ(store->path(), path());
    const struct {
        const char* what;
        void (*set)(SettingsStore&);
    } sets[] = {
        {"integer", [](SettingsStore& s) { s.setIntegerForKey("level", 3); }},
        {"bool", [](SettingsStore& s) { s.setBoolForKey("sound", true); }},
        {"string", [](SettingsStore& s) { s.setStringForKey("name", "Ann"); }},
        {"a new value of a key", [](SettingsStore& s) { s.setIntegerForKey("level", 4); }},
        {"a value of another type", [](SettingsStore& s) { s.setStringForKey("level", "four"); }},
        {"the first value back", [](SettingsStore& s) { s.setIntegerForKey("level", 3); }},
    };
    for (const auto& set : sets) EXPECT_GE(syncsOf([&] { set.set(*store); }), 1) << set.what;
    EXPECT_EQ(syncsOf([&] {
                  store->getIntegerForKey("level");
                  store->getStringForKey("name");
                  store->getBoolForKey("missing");
              }),
              0);
    EXPECT_EQ(syncsOf([&] { store.reset(); }), 0);
    // Reopening a store of ours writes nothing, and the values saved above are all there.
    EXPECT_EQ(syncsOf([&] { store = SettingsStore::openAt(path()); }), 0);
    EXPECT_EQ(store->getIntegerForKey("level"), 3);
    EXPECT_TRUE(store->getBoolForKey("sound"));
    EXPECT_EQ(store->getStringForKey("name"), "Ann");
}

TEST_F(SettingsStoreSyncTest, ABatchOfFortyValuesAndARecordSyncsNoMoreThanOneValue) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "counts syncs by standing in for the C library's, which a static web build cannot";
#endif
    auto store = SettingsStore::openAt(path());
    store->setIntegerForKey("first", 1);  // the log is begun, as it is for every later commit
    const int single = syncsOf([&] { store->setIntegerForKey("one", 1); });
    const int batch = syncsOf([&] {
        EXPECT_TRUE(store->transaction([&] {
            for (int i = 0; i < 40; ++i) store->setIntegerForKey("k" + std::to_string(i), i);
            return store->setBlob("records", "r", std::string(4000, 'x'));
        }));
    });
    EXPECT_GE(single, 1);
    EXPECT_EQ(batch, single);
}

}  // namespace
