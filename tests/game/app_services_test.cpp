// The sound service and the analytics events, as the audio engine and the analytics plug-in see them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ZAnalytics.h"
#include "app/ZAudioManager.h"
#include "engine/AudioEngine.h"
#include "engine/Config.h"
#include "game/race_fixtures.h"

namespace {

using Kind = eng::AudioRequest::Kind;

// Drives the sound manager against a silent device and compares the exact list of requests the
// engine received, order included. Manager and engine are shared by the whole process, so SetUp
// has to bring both to a known state: no music wanted, no requests recorded. The analytics fixture
// further down works in a similar way, but loads a real plug-in and reads back the file it writes.
class Sounds : public testing::Test {
protected:
    void SetUp() override {
        eng::AudioEngine::instance().useSilentDevice(true);
        m_sounds = ZAudioManager::getInstance();
        // Stopped before the list is cleared, since the stop may itself be recorded.
        m_sounds->stopBackgroundMusic();
        eng::AudioEngine::instance().clearRequests();
    }
    // Refers to the engine's own list, so it shows later requests too and is emptied by
    // clearRequests().
    static const std::vector<eng::AudioRequest>& requests() {
        return eng::AudioEngine::instance().requests();
    }

    ZAudioManager* m_sounds = nullptr;
};

TEST_F(Sounds, OneManagerForTheWholeGame) {
    EXPECT_EQ(ZAudioManager::getInstance(), m_sounds);
}

TEST_F(Sounds, PreloadsTheMusicThenFourEffectsAndUnloadsTheSameFive) {
    m_sounds->preloadSounds();
    const std::vector<eng::AudioRequest> preload = {
        {Kind::PreloadMusic, ZAudioManager::BACKGROUND_SOUND, false},
        {Kind::PreloadEffect, ZAudioManager::AIR_HORN_SOUND, false},
        {Kind::PreloadEffect, ZAudioManager::SHIP_BELL, false},
        {Kind::PreloadEffect, ZAudioManager::IRON_BUBBLES_SOUND, false},
        {Kind::PreloadEffect, ZAudioManager::STARFISH_COLLISION_SOUND, false}};
    EXPECT_EQ(requests(), preload);

    eng::AudioEngine::instance().clearRequests();
    m_sounds->unloadSounds();
    // The music is unloaded through the same kind of request as the effects; there is no separate
    // one for it.
    const std::vector<eng::AudioRequest> unload = {
        {Kind::UnloadEffect, ZAudioManager::BACKGROUND_SOUND, false},
        {Kind::UnloadEffect, ZAudioManager::AIR_HORN_SOUND, false},
        {Kind::UnloadEffect, ZAudioManager::SHIP_BELL, false},
        {Kind::UnloadEffect, ZAudioManager::IRON_BUBBLES_SOUND, false},
        {Kind::UnloadEffect, ZAudioManager::STARFISH_COLLISION_SOUND, false}};
    EXPECT_EQ(requests(), unload);
}

TEST_F(Sounds, MusicResumesOnlyWhenItWasPlaying) {
    m_sounds->resumeBackgroundMusicIfNecessary();
    EXPECT_TRUE(requests().empty()) << "music never started is not resumed";

    m_sounds->playBackgroundMusic(ZAudioManager::BACKGROUND_SOUND, true);
    EXPECT_TRUE(m_sounds->isMusicPlaying());
    m_sounds->pauseBackgroundMusic();
    EXPECT_TRUE(m_sounds->isMusicPlaying()) << "pausing keeps the flag";
    m_sounds->resumeBackgroundMusicIfNecessary();
    m_sounds->stopBackgroundMusic();
    EXPECT_FALSE(m_sounds->isMusicPlaying());
    // Music that was stopped is not resumed: of the three resume calls in this test, just the
    // middle one appears in the list below.
    m_sounds->resumeBackgroundMusicIfNecessary();

    const std::vector<eng::AudioRequest> expected = {{Kind::PlayMusic, ZAudioManager::BACKGROUND_SOUND, true},
                                                     {Kind::PauseMusic, "", false},
                                                     {Kind::ResumeMusic, "", false},
                                                     {Kind::StopMusic, "", false}};
    EXPECT_EQ(requests(), expected);
}

TEST_F(Sounds, EffectsPlayOnceByName) {
    // Nothing was preloaded here, and this sound is not among the four that preloadSounds() loads;
    // playing it still takes a single request.
    m_sounds->playEffect(ZAudioManager::STARFISH_ENTER_SOUND, false);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0],
              (eng::AudioRequest{Kind::PlayEffect, ZAudioManager::STARFISH_ENTER_SOUND, false}));
}

// The plug-in of the build tree, loaded for real: every event is a line of analytics.jsonl.
class AnalyticsEvents : public FreshStoreTest {
protected:
    // Searched for in the recorded file and in the log, so it has to be a text that would not turn
    // up there by itself.
    static constexpr const char* kKey = "K3Y0FTH3G4M3XXXXXXXX";

    // The tests load the plug-in themselves, after this: both variables must be set by then, and
    // the log captured, because the version line is expected in it.
    void SetUp() override {
        FreshStoreTest::SetUp();
        setenv(eng::Config::environmentName(ZAnalytics::kAppKeySetting).c_str(), kKey, 1);
        setenv(eng::Config::environmentName("plugin_dir").c_str(), BRISAVEL_PLUGIN_BUILD_DIR, 1);
        captureLog();
    }
    // Runs after a test that has already unloaded the plug-in too, so unloading twice must be
    // allowed.
    void TearDown() override {
        ZAnalytics::unloadAnalyticsPlugin();
        unsetenv(eng::Config::environmentName(ZAnalytics::kAppKeySetting).c_str());
        unsetenv(eng::Config::environmentName("plugin_dir").c_str());
        FreshStoreTest::TearDown();
    }
    // The whole file as one string, or an empty string if nothing has been written yet.
    std::string recorded() const {
        std::ifstream file(m_folder + "/analytics.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(AnalyticsEvents, ReachThePluginWithTheirParametersButNeverTheKey) {
    ZAnalytics::loadAnalyticsPlugin();
    ASSERT_TRUE(ZAnalytics::isAvailable());
    const ZAnalytics::Parameters parameters = {{"course", "Basic"}, {"level", "0"}};
    ZAnalytics::logEvent("race end", &parameters);
    // A null pointer stands for an event without parameters.
    ZAnalytics::logEvent("app launch", nullptr);
    ZAnalytics::stopSession();
    ZAnalytics::startSession();

    const std::string lines = recorded();
    EXPECT_NE(lines.find("\"race end\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"course\":\"Basic\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"level\":\"0\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"app launch\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"session stop\""), std::string::npos) << lines;
    // The last start is compared with the first stop, so a start recorded when the plug-in was
    // loaded does not disturb the check.
    EXPECT_LT(lines.find("\"session stop\""), lines.rfind("\"session start\"")) << lines;
    EXPECT_EQ(lines.find(kKey), std::string::npos) << "the key is stored nowhere";
    bool versionLogged = false;
    for (const std::string& line : m_log) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << "the key is never logged: " << line;
        // Searching backwards from position 0 can match only at the beginning of the line, which
        // makes this a prefix test.
        versionLogged = versionLogged || line.rfind("Flurry sdk version : ", 0) == 0;
    }
    EXPECT_TRUE(versionLogged);
}

TEST_F(AnalyticsEvents, AreDroppedOnceThePluginIsGone) {
    ZAnalytics::loadAnalyticsPlugin();
    ZAnalytics::unloadAnalyticsPlugin();
    EXPECT_FALSE(ZAnalytics::isAvailable());
    // Taken after the unload, because loading and unloading may write lines of their own; from
    // here on the file must not change.
    const std::string before = recorded();
    ZAnalytics::logEvent("new race", nullptr);
    ZAnalytics::startSession();
    ZAnalytics::logTimedEventBegin("leg");
    ZAnalytics::logTimedEventEnd("leg");
    EXPECT_EQ(recorded(), before);
}

}  // namespace
