// The player's settings as the store keeps them and as the sound service obeys them: defaults that are
// the game without the dialog, each choice under its own key and kept when the store is opened again,
// one analytics event per change, and what the audio engine is asked for with music or sounds off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ZAnalytics.h"
#include "app/ZAudioManager.h"
#include "app/ZPlayerSettings.h"
#include "engine/AudioEngine.h"
#include "engine/Config.h"
#include "game/race_fixtures.h"

namespace {

using Kind = eng::AudioRequest::Kind;

// Gives the settings tests a store of their own and is the base of the two fixtures below, one
// watching the analytics file and one the audio engine. The settings are reached through static
// functions backed by the store, so resetting the store is enough to play a restart. A change also
// takes effect at once on the sound service and in analytics, with no tick between the setter and
// the check.
class PlayerSettings : public FreshStoreTest {};

TEST_F(PlayerSettings, DefaultsAreTheGameWithoutTheDialogAndWriteNothing) {
    EXPECT_TRUE(ZPlayerSettings::musicOn());
    EXPECT_TRUE(ZPlayerSettings::soundsOn());
    EXPECT_EQ(ZPlayerSettings::helmSense(), ZHelmSense::Tiller);
    EXPECT_EQ(ZPlayerSettings::sailingAid(), ZSailingAidChoice::Automatic);
    // Checked after the getters have run: had one of them written its default, that text would
    // come back here instead of "absent".
    for (const char* key : {ZPlayerSettings::kMusicKey, ZPlayerSettings::kSoundsKey,
                            ZPlayerSettings::kHelmKey, ZPlayerSettings::kSailingAidKey}) {
        EXPECT_EQ(store().getStringForKey(key, "absent"), "absent") << key;
    }
}

TEST_F(PlayerSettings, EachChoiceHasAKeyOfItsOwnAndOutlivesTheStore) {
    // Sounds are left alone on purpose, so that their default can be checked beside three changed
    // settings.
    ZPlayerSettings::setMusicOn(false);
    ZPlayerSettings::setHelmSense(ZHelmSense::Wheel);
    ZPlayerSettings::setSailingAid(ZSailingAidChoice::Off);
    eng::SettingsStore::resetInstance();  // the next read opens the file again, as a restart does
    EXPECT_FALSE(ZPlayerSettings::musicOn());
    EXPECT_TRUE(ZPlayerSettings::soundsOn()) << "one setting does not carry another";
    EXPECT_EQ(ZPlayerSettings::helmSense(), ZHelmSense::Wheel);
    EXPECT_EQ(ZPlayerSettings::sailingAid(), ZSailingAidChoice::Off);
    EXPECT_EQ(store().getStringForKey(ZPlayerSettings::kMusicKey), "Off");
    EXPECT_EQ(store().getStringForKey(ZPlayerSettings::kHelmKey), "Wheel");
    EXPECT_EQ(store().getStringForKey(ZPlayerSettings::kSailingAidKey), "Off");

    // The second round turns music back on, so a stored "Off" must be overwritten, and sets the
    // aid to its third choice.
    ZPlayerSettings::setSoundsOn(false);
    ZPlayerSettings::setMusicOn(true);
    ZPlayerSettings::setSailingAid(ZSailingAidChoice::On);
    eng::SettingsStore::resetInstance();
    EXPECT_TRUE(ZPlayerSettings::musicOn());
    EXPECT_FALSE(ZPlayerSettings::soundsOn());
    EXPECT_EQ(ZPlayerSettings::sailingAid(), ZSailingAidChoice::On);
}

TEST_F(PlayerSettings, AValueTheGameDoesNotKnowGivesTheDefaultAndSaysSo) {
    captureLog();
    store().setStringForKey(ZPlayerSettings::kHelmKey, "Joystick");
    store().setStringForKey(ZPlayerSettings::kMusicKey, "on");  // the case matters
    // A number under a key that holds text. It gives the default without a log line, which the
    // total of two lines below confirms.
    store().setIntegerForKey(ZPlayerSettings::kSailingAidKey, 2);
    EXPECT_EQ(ZPlayerSettings::helmSense(), ZHelmSense::Tiller);
    EXPECT_TRUE(ZPlayerSettings::musicOn());
    EXPECT_EQ(ZPlayerSettings::sailingAid(), ZSailingAidChoice::Automatic);
    EXPECT_EQ(
        logCount("Settings: \"Settings-helm\" holds \"Joystick\", which is no choice; \"Tiller\" is used"),
        1u);
    EXPECT_EQ(logCount("Settings: \"Settings-music\" holds \"on\", which is no choice; \"On\" is used"), 1u);
    // A value of another type reads as absent.
    EXPECT_EQ(m_log.size(), 2u);
    // Tiller is already the value in use, since "Joystick" falls back to it. The setter must write
    // all the same: skipping the write because the choice looks unchanged would leave "Joystick"
    // in the store.
    ZPlayerSettings::setHelmSense(ZHelmSense::Tiller);
    EXPECT_EQ(store().getStringForKey(ZPlayerSettings::kHelmKey), "Tiller") << "choosing mends the key";
}

// The plug-in of the build tree, loaded for real: every event is a line of analytics.jsonl.
class SettingEvents : public PlayerSettings {
protected:
    // The variable must be set before the plug-in is loaded, as it names the folder to load from.
    void SetUp() override {
        PlayerSettings::SetUp();
        setenv(eng::Config::environmentName("plugin_dir").c_str(), BRISAVEL_PLUGIN_BUILD_DIR, 1);
        ZAnalytics::loadAnalyticsPlugin();
    }
    // Undone in reverse: the plug-in goes before the folder setting and the store, and the
    // variable is removed so that it does not reach later tests.
    void TearDown() override {
        ZAnalytics::unloadAnalyticsPlugin();
        unsetenv(eng::Config::environmentName("plugin_dir").c_str());
        PlayerSettings::TearDown();
    }
    // Returns the parameters of each "setting change" event in the order of the file; other events
    // are passed over, and a missing file gives an empty list.
    std::vector<std::string> changes() const {
        std::vector<std::string> found;
        std::ifstream file(m_folder + "/analytics.jsonl");
        const std::string marker = "\"name\":\"setting change\",\"parameters\":";
        for (std::string line; std::getline(file, line);) {
            const size_t at = line.find(marker);
            // Cuts from just behind the marker to the first closing brace, that brace included, as
            // in {"setting":"music","value":"Off"}. This holds while the parameters are a flat
            // object with no brace inside a value.
            if (at != std::string::npos)
                found.push_back(line.substr(at + marker.size(), line.find('}', at) + 1 - at - marker.size()));
        }
        return found;
    }
};

TEST_F(SettingEvents, OneEventPerChangeWithTheSettingAndItsNewValueNoneForTheSameChoice) {
    // Without the plug-in nothing would be recorded, so there is no point in going on.
    ASSERT_TRUE(ZAnalytics::isAvailable());
    ZPlayerSettings::setMusicOn(true);  // as it was
    ZPlayerSettings::setMusicOn(false);
    ZPlayerSettings::setMusicOn(false);
    ZPlayerSettings::setSoundsOn(false);
    ZPlayerSettings::setHelmSense(ZHelmSense::Wheel);
    ZPlayerSettings::setHelmSense(ZHelmSense::Wheel);
    // Automatic is the default, so this is no change although the key was never written.
    ZPlayerSettings::setSailingAid(ZSailingAidChoice::Automatic);
    ZPlayerSettings::setSailingAid(ZSailingAidChoice::On);
    ZPlayerSettings::setMusicOn(true);
    const std::vector<std::string> expected = {
        R"({"setting":"music","value":"Off"})",  R"({"setting":"sounds","value":"Off"})",
        R"({"setting":"helm","value":"Wheel"})", R"({"setting":"sailing aid","value":"On"})",
        R"({"setting":"music","value":"On"})",
    };
    // Nine calls give five events: the first music call, the repeated music and helm calls and the
    // Automatic one are silent. The file is read with the plug-in still loaded, so events must be
    // written out as they happen.
    EXPECT_EQ(changes(), expected);
}

// The sound service under each setting: what the audio engine (the mixer) is asked for. The silent
// device records every request as the real one would receive it.
class SoundSettings : public PlayerSettings {
protected:
    void SetUp() override {
        PlayerSettings::SetUp();
        eng::AudioEngine::instance().useSilentDevice(true);
        m_sounds = ZAudioManager::getInstance();
        // The manager outlives a test, so music wanted by an earlier one is stopped first;
        // clearing afterwards also removes the request this may cause.
        m_sounds->stopBackgroundMusic();
        eng::AudioEngine::instance().clearRequests();
    }
    void TearDown() override {
        m_sounds->stopBackgroundMusic();
        PlayerSettings::TearDown();
    }
    // Returns the requests made since the last call and empties the list. A bare kinds() therefore
    // discards what the setup of a test has caused.
    static std::vector<Kind> kinds() {
        std::vector<Kind> found;
        for (const eng::AudioRequest& request : eng::AudioEngine::instance().requests())
            found.push_back(request.kind);
        eng::AudioEngine::instance().clearRequests();
        return found;
    }
    // What the engine is really playing, as opposed to isMusicPlaying(), which tells whether the
    // race wants music, even when it is paused or turned off.
    static bool musicSounds() { return eng::AudioEngine::instance().isBackgroundMusicPlaying(); }
    // The race scene's part: its music, then a pause and a resume, then the game's trip to the
    // background and back.
    void race() {
        m_sounds->playBackgroundMusic(ZAudioManager::BACKGROUND_SOUND, true);
        m_sounds->pauseBackgroundMusic();
        m_sounds->resumeBackgroundMusicIfNecessary();
        m_sounds->pauseBackgroundMusic();
        m_sounds->unloadSounds();
        m_sounds->preloadSounds();
        m_sounds->resumeBackgroundMusicIfNecessary();
    }

    ZAudioManager* m_sounds = nullptr;
};

TEST_F(SoundSettings, WhatTheMixerIsAskedForUnderEachSetting) {
    struct Case {
        bool music, sounds;
        std::vector<Kind> race;    // the race's music, paused, resumed, away and back
        std::vector<Kind> effect;  // an effect played
        bool musicSoundsAfterwards;
    };
    // The music file and four effects.
    const std::vector<Kind> unloadFive(5, Kind::UnloadEffect);
    // The first list is taken by value, so appending leaves the caller's list as it was.
    auto join = [](std::vector<Kind> a, const std::vector<Kind>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Kind> preloadFour(4, Kind::PreloadEffect);
    // Fifteen requests: four for the music, five unloads, the music's preload, four effect
    // preloads and the last resume.
    const std::vector<Kind> musicOnRace =
        join(join({Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic, Kind::PauseMusic}, unloadFive),
             join(join({Kind::PreloadMusic}, preloadFour), {Kind::ResumeMusic}));
    const std::vector<Kind> musicOffRace =
        join({Kind::PauseMusic, Kind::PauseMusic}, unloadFive);  // pauses and unloads open no device
    // Music off removes the play, the music's preload and both resumes, leaving 2 pauses and 5
    // unloads. Sounds off removes the effect preloads and the effect itself. The unloads are asked
    // for in all four cases.
    const Case cases[] = {
        {true, true, musicOnRace, {Kind::PlayEffect}, true},
        {false, true, join(musicOffRace, preloadFour), {Kind::PlayEffect}, false},
        {true,
         false,
         join(join({Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic, Kind::PauseMusic}, unloadFive),
              {Kind::PreloadMusic, Kind::ResumeMusic}),
         {},
         true},
        {false, false, musicOffRace, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("music ") + ZPlayerSettings::text(c.music) + ", sounds " +
                     ZPlayerSettings::text(c.sounds));
        ZPlayerSettings::setMusicOn(c.music);
        ZPlayerSettings::setSoundsOn(c.sounds);
        // Discards what the two setters asked for, such as stopping the effects, so that the race
        // is compared alone.
        kinds();
        race();
        EXPECT_EQ(kinds(), c.race);
        EXPECT_EQ(musicSounds(), c.musicSoundsAfterwards) << "the music's off state outlives the background";
        EXPECT_TRUE(m_sounds->isMusicPlaying()) << "the race still wants its music";
        m_sounds->playEffect(ZAudioManager::SHIP_BELL, false);
        EXPECT_EQ(kinds(), c.effect);
        // The cases share one manager: without the stop, the next case's setters would act on this
        // race's music.
        m_sounds->stopBackgroundMusic();
        kinds();
    }
}

TEST_F(SoundSettings, MusicTurnedOffStopsWhereItIsAndTurnedOnGoesOnFromThere) {
    m_sounds->playBackgroundMusic(ZAudioManager::BACKGROUND_SOUND, true);
    ASSERT_TRUE(musicSounds());
    ZPlayerSettings::setMusicOn(false);
    EXPECT_FALSE(musicSounds());
    ZPlayerSettings::setMusicOn(true);
    EXPECT_TRUE(musicSounds());
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic}))
        << "paused and resumed, not started again from the beginning";
}

TEST_F(SoundSettings, MusicThatWasOffWhenTheRaceBeganStartsWhenTurnedOnButNotWhileTheRaceIsPaused) {
    ZPlayerSettings::setMusicOn(false);
    // With music off the manager notes the wish but starts nothing in the engine.
    m_sounds->playBackgroundMusic(ZAudioManager::BACKGROUND_SOUND, true);
    m_sounds->pauseBackgroundMusic();
    kinds();
    ZPlayerSettings::setMusicOn(true);
    EXPECT_FALSE(musicSounds()) << "the race is paused";
    m_sounds->resumeBackgroundMusicIfNecessary();
    EXPECT_TRUE(musicSounds());
    // The list was emptied before music was turned on, so a single request also shows that turning
    // it on during the pause asked for nothing.
    const std::vector<eng::AudioRequest> started = eng::AudioEngine::instance().requests();
    ASSERT_EQ(started.size(), 1u);
    // Nothing had been started that could be resumed, so the music is played from the name and
    // loop flag remembered from the race's call.
    EXPECT_EQ(started[0], (eng::AudioRequest{Kind::PlayMusic, ZAudioManager::BACKGROUND_SOUND, true}));

    m_sounds->stopBackgroundMusic();
    kinds();
    // After the stop no wish is left, so neither turning music off nor on may reach the engine.
    ZPlayerSettings::setMusicOn(false);
    ZPlayerSettings::setMusicOn(true);
    EXPECT_FALSE(musicSounds()) << "no race wants music";
    EXPECT_EQ(kinds(), std::vector<Kind>{});
}

TEST_F(SoundSettings, SoundsTurnedOffStopTheEffectsPlayingAndTurnedOnAreLoadedAgain) {
    ZPlayerSettings::setSoundsOn(false);
    ZPlayerSettings::setSoundsOn(true);
    // Turning sounds off stops the effects; turning them on preloads the four effects but not the
    // music, which has a setting of its own.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::StopAllEffects, Kind::PreloadEffect, Kind::PreloadEffect,
                                          Kind::PreloadEffect, Kind::PreloadEffect}));
}

}  // namespace
