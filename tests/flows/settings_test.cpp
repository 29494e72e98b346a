// The settings as a player meets them: the home dialog's settings button opens the dialog, each choice
// is tapped there and kept across a restart on the same data folder, and then the game does what was
// chosen: the race's music and effects reach the mixer or not, a drag to the right turns the bow one
// way or the other, the sailing aid is there or not (the command line still decides for its run). A
// race helmed by the autopilot is the same race whichever the helm's sense.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ZPlayerSettings.h"
#include "common/TemporaryFolder.h"
#include "engine/AudioEngine.h"
#include "engine/Config.h"
#include "engine/HeadlessHost.h"
#include "engine/MenuItemLabel.h"
#include "engine/SettingsStore.h"
#include "flows/support/GameDriver.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/RaceRunner.h"
#include "simulation/ZBoat.h"
#include "ui/ZHomeDialog.h"
#include "ui/ZHowToPlayDialog.h"
#include "ui/ZRaceScene.h"
#include "ui/ZSettingsDialog.h"

namespace {

using Kind = eng::AudioRequest::Kind;

class Settings : public testing::Test {
protected:
    void SetUp() override {
        setenv(eng::Config::environmentName("plugin_dir").c_str(), BRISAVEL_PLUGIN_BUILD_DIR, 1);
        eng::AudioEngine::instance().useSilentDevice(true);
    }

    // Home → the settings button → taps each choice of `choices` (setting, choice) → back home.
    static void choose(GameDriver& game, const std::vector<std::pair<const char*, const char*>>& choices) {
        ASSERT_TRUE(game.tapPicture("SettingsButton.png"));
        ZSettingsDialog* dialog = game.top<ZSettingsDialog>();
        ASSERT_NE(dialog, nullptr);
        for (const auto& [setting, choice] : choices) {
            eng::MenuItemLabel* button = dialog->choiceButton(setting, choice);
            ASSERT_NE(button, nullptr) << setting << " " << choice;
            const eng::Size size = button->getContentSize();
            game.tapAt(button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
            EXPECT_STREQ(dialog->markedChoice(setting), choice);
        }
        ASSERT_TRUE(game.tapPicture("BackButton.png"));
        ASSERT_NE(game.top<ZHomeDialog>(), nullptr);
    }

    // Home → New Race → Basic → play, the tutorial skipped: the race scene.
    static ZRaceScene* startRace(GameDriver& game) {
        EXPECT_TRUE(game.tapButton("New Race"));
        EXPECT_TRUE(game.tapPicture("BasicCourseButton.png"));
        EXPECT_TRUE(game.tapPicture("PlayButton.png"));
        if (game.top<ZHowToPlayDialog>()) {
            EXPECT_TRUE(game.tapButton("Skip"));
        }
        return game.scene<ZRaceScene>();
    }

    static size_t requestsOf(Kind kind) {
        size_t count = 0;
        for (const eng::AudioRequest& request : eng::AudioEngine::instance().requests())
            count += request.kind == kind ? 1 : 0;
        return count;
    }

    TemporaryFolder m_data;
};

TEST_F(Settings, TheHomeButtonOpensTheDialogAndItsChoicesAreKeptAcrossARestart) {
    {
        GameDriver game(m_data.path());
        ASSERT_TRUE(game.launched());
        ASSERT_TRUE(game.tapPicture("SettingsButton.png"));
        ZSettingsDialog* dialog = game.top<ZSettingsDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(game.showsText(ZSettingsDialog::kTitle));
        for (const char* setting : {ZSettingsDialog::kMusic, ZSettingsDialog::kSounds}) {
            EXPECT_TRUE(game.showsText(setting));
            EXPECT_STREQ(dialog->markedChoice(setting), "On");
        }
        EXPECT_STREQ(dialog->markedChoice(ZSettingsDialog::kHelm), "Tiller");
        EXPECT_STREQ(dialog->markedChoice(ZSettingsDialog::kSailingAid), "Automatic");
        ASSERT_TRUE(game.tapPicture("BackButton.png"));
        choose(game, {{ZSettingsDialog::kMusic, "Off"},
                      {ZSettingsDialog::kSounds, "Off"},
                      {ZSettingsDialog::kHelm, "Wheel"},
                      {ZSettingsDialog::kSailingAid, "Off"},
                      {ZSettingsDialog::kSounds, "On"}});
    }
    GameDriver game(m_data.path());
    ASSERT_TRUE(game.tapPicture("SettingsButton.png"));
    ZSettingsDialog* dialog = game.top<ZSettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->markedChoice(ZSettingsDialog::kMusic), "Off");
    EXPECT_STREQ(dialog->markedChoice(ZSettingsDialog::kSounds), "On");
    EXPECT_STREQ(dialog->markedChoice(ZSettingsDialog::kHelm), "Wheel");
    EXPECT_STREQ(dialog->markedChoice(ZSettingsDialog::kSailingAid), "Off");
}

// Each choice, made in the dialog before a restart, and what the next race does with it.
TEST_F(Settings, WhatTheGameDoesUnderEachChoice) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> choices;
        bool musicPlays;
        bool effectsPlayed;
        float commandSignForADragRight;  // +1: the bow turns to the left
        bool aidShown;                   // for a newcomer
    };
    const char* const aid = ZSettingsDialog::kSailingAid;
    const Case cases[] = {
        {{}, true, true, 1.f, true},
        {{{ZSettingsDialog::kMusic, "Off"}}, false, true, 1.f, true},
        {{{ZSettingsDialog::kMusic, "Off"}, {ZSettingsDialog::kMusic, "On"}}, true, true, 1.f, true},
        {{{ZSettingsDialog::kSounds, "Off"}}, true, false, 1.f, true},
        {{{ZSettingsDialog::kHelm, "Wheel"}}, true, true, -1.f, true},
        {{{ZSettingsDialog::kHelm, "Wheel"}, {ZSettingsDialog::kHelm, "Tiller"}}, true, true, 1.f, true},
        {{{aid, "Off"}}, true, true, 1.f, false},
        {{{aid, "On"}}, true, true, 1.f, true},
        {{{aid, "Off"}, {aid, "Automatic"}}, true, true, 1.f, true},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& [setting, choice] : c.choices) name += std::string(setting) + " " + choice + "; ";
        SCOPED_TRACE(name.empty() ? "defaults" : name);
        TemporaryFolder data;
        {
            GameDriver game(data.path());
            ASSERT_TRUE(game.launched());
            choose(game, c.choices);
        }
        GameDriver game(data.path());
        eng::AudioEngine::instance().clearRequests();
        ZRaceScene* race = startRace(game);
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(eng::AudioEngine::instance().isBackgroundMusicPlaying(), c.musicPlays);
        EXPECT_EQ(requestsOf(Kind::PlayMusic), c.musicPlays ? 1u : 0u);
        EXPECT_EQ(race->sailingAidLayer() != nullptr, c.aidShown);

        const eng::Vec2 finger(700.f, 200.f);
        game.host().touchBegan(1, finger);
        game.host().touchMoved(1, eng::Vec2(finger.x + 100.f, finger.y));
        EXPECT_FLOAT_EQ(race->race()->boat()->getRotation(), 5.f * c.commandSignForADragRight);
        game.host().touchEnded(1, finger);

        ASSERT_TRUE(game.sailRace());
        EXPECT_EQ(requestsOf(Kind::PlayEffect) > 0, c.effectsPlayed) << "the horns and the bell";
        game.host().enterBackground();
        game.run(1.);
        game.host().enterForeground();
        EXPECT_EQ(eng::AudioEngine::instance().isBackgroundMusicPlaying(), c.musicPlays)
            << "what the background paused, the foreground resumes only when on";
    }
}

// The player's choice of the aid against the player's progress and the command line's choice for the run.
TEST_F(Settings, TheSailingAidIsThePlayersChoiceUnlessTheCommandLineMadeOne) {
    using Aid = ZSailingAidChoice;
    struct Case {
        Aid choice;
        bool basicPassed;
        std::optional<bool> commandLine;
        bool shown;
    };
    const Case cases[] = {
        {Aid::Automatic, false, {}, true},  {Aid::Automatic, true, {}, false},
        {Aid::On, true, {}, true},          {Aid::On, false, {}, true},
        {Aid::Off, false, {}, false},       {Aid::Off, true, {}, false},
        {Aid::On, false, false, false},     {Aid::Off, true, true, true},
        {Aid::Automatic, true, true, true}, {Aid::Automatic, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << ZPlayerSettings::text(c.choice) << (c.basicPassed ? ", passed" : "")
                     << (c.commandLine ? (*c.commandLine ? ", --sailing-aid on" : ", --sailing-aid off")
                                       : ""));
        TemporaryFolder data;
        eng::SettingsStore::openAt(data.path() + "/settings.db")
            ->setStringForKey(ZPlayerSettings::kSailingAidKey, ZPlayerSettings::text(c.choice));
        HeadlessRace::Setup setup;
        setup.userDataDirectory = data.path();
        setup.level = c.basicPassed ? 1 : 0;  // the race stores Basic's progress for its level
        setup.sailingAid = c.commandLine;
        HeadlessRace race(setup);
        ASSERT_TRUE(race.ready());
        EXPECT_EQ(race.scene()->sailingAidLayer() != nullptr, c.shown);
    }
}

// The boat gets the command, whichever way the finger must drag for it: the autopilot's race is the
// same to the bit.
TEST_F(Settings, AnAutopilotRaceIsTheSameRaceWithATillerOrAWheel) {
    std::vector<RaceRunResult> results;
    for (ZHelmSense helm : {ZHelmSense::Tiller, ZHelmSense::Wheel}) {
        TemporaryFolder data;
        eng::SettingsStore::openAt(data.path() + "/settings.db")
            ->setStringForKey(ZPlayerSettings::kHelmKey, ZPlayerSettings::text(helm));
        RaceRunOptions options;
        options.course = "Triangle";
        options.seed = 11;
        options.userDataDirectory = data.path() + "/";
        results.push_back(RaceRunner::run(options));
        ASSERT_TRUE(results.back().ran);
    }
    EXPECT_EQ(results[0].raceTimeText, results[1].raceTimeText);
    EXPECT_EQ(results[0].buoysRounded, results[0].buoysInPath);
    EXPECT_EQ(results[0].ticks, results[1].ticks);
    ASSERT_EQ(results[0].track.size(), results[1].track.size());
    for (size_t i = 0; i < results[0].track.size(); ++i) {
        ASSERT_EQ(results[0].track[i], results[1].track[i]) << "step " << i;
    }
}

}  // namespace
