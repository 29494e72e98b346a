// The monkey plays the whole game for a few virtual minutes on each of several seeds: nothing breaks,
// no invariant fails on any frame, and between them the runs see every scene and dialog of the game
// and every choice of the settings.
#include "flows/support/Monkey.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/TemporaryFolder.h"
#include "ui/ZSettingsDialog.h"

namespace {

// Long enough, with the settings dialog taking its share of the taps, that some runs sail a race to a
// time worth saving (the name dialog).
constexpr double kVirtualSecondsPerSeed = 300.;
constexpr uint64_t kSeeds[] = {1, 2, 3, 4, 5, 6};

TEST(Monkey, PlaysEveryScreenWithoutBreakingAnInvariant) {
    std::set<std::string> seen;
    std::set<std::string> settingsShown;
    int racesFinished = 0;
    for (const uint64_t seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TemporaryFolder data;
        Monkey monkey(data.path(), seed);
        const Monkey::Report report = monkey.play(kVirtualSecondsPerSeed);
        EXPECT_TRUE(report.findings.empty()) << report.findings.front();
        for (const auto& [screen, frames] : report.screens) seen.insert(screen);
        racesFinished += report.racesFinished;
        settingsShown.insert(report.settingsShown.begin(), report.settingsShown.end());
    }
    for (const std::string& screen : Monkey::screenNames()) {
        EXPECT_EQ(seen.count(screen), 1u) << screen << " was never reached";
    }
    EXPECT_EQ(seen.count("unknown screen"), 0u);
    EXPECT_GT(racesFinished, 0);
    for (const char* setting : ZSettingsDialog::settingNames()) {
        for (const char* choice : ZSettingsDialog::choicesOf(setting)) {
            const std::string shown = std::string(setting) + " " + choice;
            EXPECT_EQ(settingsShown.count(shown), 1u) << shown << " was never chosen";
        }
    }
}

}  // namespace
