// The audio engine on the mixer (through SDL's dummy driver) and on the silent device: the same
// requests recorded, the same music state, missing and broken files reported once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/WebSkip.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"

using eng::AudioEngine;
using eng::AudioRequest;
using Kind = eng::AudioRequest::Kind;

namespace {

// Sends requests to the process-wide audio engine and checks the recorded requests, the music
// state and the captured log lines. The engine is a singleton, so the base fixture resets it
// before and after a test, and a parameterized fixture on top repeats the shared expectations for
// both devices. Tests about one device use the base fixture and switch by hand. The last test asks
// which libraries are mapped into the process, so its bodies run in child processes.
enum class Device { Mixer, Silent };

AudioEngine& audio() {
    return AudioEngine::instance();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card in tests
        m_previousAssets = eng::FileUtils::assetDirectory();
        eng::FileUtils::setAssetDirectory(BRISAVEL_TEST_DATA_DIR "/services");
        // end() adds an entry to the record itself, so the record is cleared last, after the
        // device is closed.
        audio().end();
        audio().useSilentDevice(false);
        audio().clearRequests();
        // Installed after the reset, so that log lines from closing the previous state do not
        // count in the test.
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line.text); });
    }
    void TearDown() override {
        audio().end();
        audio().useSilentDevice(false);
        audio().clearRequests();
        // The sink points to this fixture; left in place it would write to m_log after the fixture
        // is gone.
        eng::setLogSink(nullptr);
        eng::FileUtils::setAssetDirectory(m_previousAssets);
        // One test names a driver that does not exist; later tests in this process need the dummy
        // one back.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    std::string m_previousAssets;
    // Text of the engine's log lines since SetUp, oldest first; tests check both the count and the
    // order.
    std::vector<std::string> m_log;
};

class AudioDeviceTest : public AudioTest, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Only the mixer case depends on SDL opening a device, so the silent case still runs where
        // this one is skipped.
        if (GetParam() == Device::Mixer) BRISAVEL_SKIP_WITHOUT_AUDIO_DEVICE();
        audio().useSilentDevice(GetParam() == Device::Silent);
        // If the choice did not take, both parameters would test the same device and the
        // comparison would mean nothing.
        ASSERT_EQ(audio().isSilent(), GetParam() == Device::Silent);
        ASSERT_TRUE(m_log.empty()) << m_log.front();
    }
};

TEST_P(AudioDeviceTest, RecordsEveryRequestInOrder) {
    audio().preloadBackgroundMusic("music.mp3");
    audio().preloadEffect("effect.wav");
    audio().preloadEffect("sounds/missing.mp3");
    audio().playBackgroundMusic("music.mp3", true);
    audio().playEffect("effect.wav");
    audio().playEffect("effect.wav", true);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    audio().stopBackgroundMusic(true);
    audio().unloadEffect("effect.wav");
    audio().stopAllEffects();
    audio().end();

    // The last field is the flag of the call: looping for a play, releasing for a music stop,
    // false for calls without one. The missing sound is listed too, because the record holds what
    // was asked for, not what succeeded.
    const std::vector<AudioRequest> expected = {
        {Kind::PreloadMusic, "music.mp3", false},
        {Kind::PreloadEffect, "effect.wav", false},
        {Kind::PreloadEffect, "sounds/missing.mp3", false},
        {Kind::PlayMusic, "music.mp3", true},
        {Kind::PlayEffect, "effect.wav", false},
        {Kind::PlayEffect, "effect.wav", true},
        {Kind::PauseMusic, "", false},
        {Kind::ResumeMusic, "", false},
        {Kind::StopMusic, "", false},
        {Kind::StopMusic, "", true},
        {Kind::UnloadEffect, "effect.wav", false},
        {Kind::StopAllEffects, "", false},
        {Kind::End, "", false},
    };
    EXPECT_EQ(audio().requests(), expected);
    audio().clearRequests();
    EXPECT_TRUE(audio().requests().empty());
}

// Each step starts from the state the previous one left, so their order matters. Paused, stopped
// and ended music all read as not playing, but only paused music comes back with a resume.
TEST_P(AudioDeviceTest, MusicFollowsPlayPauseResumeAndStop) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "resuming never starts music";
    audio().playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "stopped music is not resumed";
    audio().playBackgroundMusic("music.mp3", true);
    audio().stopBackgroundMusic(true);
    audio().playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "released music loads again";
    audio().end();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic(eng::FileUtils::fullPath("music.mp3"), true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "the device opens again after end(), full paths work";
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

// An id of 0 means that nothing was played, so successful plays are checked for ids above 0.
TEST_P(AudioDeviceTest, EffectsGetDistinctIdsAndAMissingFileIsReportedOnce) {
    const unsigned first = audio().playEffect("effect.wav");
    const unsigned second = audio().playEffect("effect.wav");
    EXPECT_GT(first, 0u);
    EXPECT_GT(second, 0u);
    EXPECT_NE(first, second);
    audio().unloadEffect("effect.wav");
    EXPECT_GT(audio().playEffect("effect.wav"), 0u) << "an unloaded effect loads again";
    audio().stopAllEffects();
    EXPECT_TRUE(m_log.empty()) << m_log.front();

    audio().preloadEffect("sounds/starfish_enter.mp3");
    EXPECT_EQ(audio().playEffect("sounds/starfish_enter.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("sounds/starfish_enter.mp3"), 0u);
    audio().playBackgroundMusic("sounds/none.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Three requests for the missing effect, one preload and two plays, give one line, and the
    // missing music gives the other.
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_NE(m_log[0].find("sounds/starfish_enter.mp3"), std::string::npos) << m_log[0];
    EXPECT_NE(m_log[1].find("sounds/none.mp3"), std::string::npos) << m_log[1];
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioDeviceTest, ::testing::Values(Device::Mixer, Device::Silent),
                         [](const auto& device) {
                             // Ends the test names in a readable word instead of the index 0 or 1.
                             return device.param == Device::Mixer ? "Mixer" : "Silent";
                         });

// Each broken file is requested twice, the music by two plays and the effect by a preload and a
// play. Two log lines in all show that a failed file is not reported again.
TEST_F(AudioTest, TheMixerReportsFilesItCannotDecodeOnceAndPlaysNothing) {
    BRISAVEL_SKIP_WITHOUT_AUDIO_DEVICE();
    ASSERT_FALSE(audio().isSilent());
    audio().playBackgroundMusic("broken.mp3", true);
    audio().playBackgroundMusic("broken.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().preloadEffect("broken.wav");
    EXPECT_EQ(audio().playEffect("broken.wav"), 0u);
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_NE(m_log[0].find("broken.mp3"), std::string::npos) << m_log[0];
    EXPECT_NE(m_log[1].find("broken.wav"), std::string::npos) << m_log[1];
}

TEST_F(AudioTest, WithoutAnyAudioDeviceTheSilentDeviceTakesOver) {
    // Must come before the first play, since that call is what makes the engine try to open a
    // device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio().playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(audio().isSilent());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_GT(audio().playEffect("effect.wav"), 0u);
    ASSERT_EQ(m_log.size(), 1u) << "one line for the missing device";
    EXPECT_NE(m_log[0].find("no audio device"), std::string::npos) << m_log[0];
    // Falling back to the silent device neither loses nor repeats a request: two calls, two
    // entries.
    ASSERT_EQ(audio().requests().size(), 2u);
    EXPECT_EQ(audio().requests()[0], (AudioRequest{Kind::PlayMusic, "music.mp3", true}));
}

}  // namespace

namespace {

// The page ships its sounds as Ogg Vorbis under the names the game asks for with ".mp3".
TEST_F(AudioTest, AnMp3ThatIsNotShippedIsPlayedFromTheOggOfItsName) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.made());
    // The content is no real audio. That is enough here, because the lookup goes by file name and
    // the playing below is done on the silent device.
    for (const char* name : {"sea.ogg", "both.mp3", "both.ogg", "tune.wav.ogg"})
        std::ofstream(folder.file(name)) << "sound";
    eng::FileUtils::setAssetDirectory(folder.path());
    struct Case {
        const char* asked;
        const char* played;  // empty: none
    };
    // An existing file wins over its Ogg twin, as both.mp3 shows. The file tune.wav.ogg would
    // catch a lookup that just appends .ogg, and a name without an extension must not find
    // sea.ogg.
    const Case cases[] = {
        {"sea.mp3", "sea.ogg"}, {"both.mp3", "both.mp3"}, {"both.ogg", "both.ogg"},
        {"none.mp3", ""},       {"tune.wav", ""},         {"sea", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(AudioEngine::shippedPath(c.asked), *c.played ? folder.file(c.played) : "");
    }

    audio().useSilentDevice(true);
    audio().playBackgroundMusic("sea.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_GT(audio().playEffect("sea.mp3"), 0u);
    EXPECT_TRUE(m_log.empty()) << m_log.front();
    // The record keeps the name the caller used, although the file found was sea.ogg.
    EXPECT_EQ(audio().requests().front(), (AudioRequest{Kind::PlayMusic, "sea.mp3", true}));
}

// Makes limit + 11 requests with the pause last. The size may lie anywhere from half the limit to
// the limit, so old entries may be dropped in blocks, while the pause at the back proves that the
// newest survives.
TEST_F(AudioTest, TheRecordOfRequestsStaysBoundedAndKeepsTheNewest) {
    audio().useSilentDevice(true);
    const size_t limit = AudioEngine::kRecordedRequestLimit;
    for (size_t i = 0; i < limit + 10; ++i) audio().stopAllEffects();
    audio().pauseBackgroundMusic();
    EXPECT_LE(audio().requests().size(), limit);
    EXPECT_GE(audio().requests().size(), limit / 2);
    EXPECT_EQ(audio().requests().back().kind, Kind::PauseMusic);
}

#if GTEST_HAS_DEATH_TEST
// Whether SDL_mixer is mapped into this process.
bool soundLibraryLoaded() {
    // Linux lists the files mapped into the process here. Where the list cannot be opened, the
    // loop reads nothing and the answer is false.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libSDL2_mixer") != std::string::npos) return true;
    return false;
}
#endif

// Each case runs in a fresh process of this test program, where nothing else has loaded the library.
TEST(AudioLibraryDeathTest, OnlyAnAudioDeviceThatMakesSoundLoadsTheSoundLibrary) {
#if !GTEST_HAS_DEATH_TEST
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
#else
    // The default style only forks, and a fork would inherit a library that an earlier mixer test
    // had mapped. This style starts the program again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto headlessRun = [] {
        eng::HeadlessHost host(eng::HeadlessHost::Options{});
        eng::FileUtils::setAssetDirectory(BRISAVEL_TEST_DATA_DIR "/services");
        audio().playEffect("effect.wav");
        audio().playBackgroundMusic("music.mp3", true);
        std::exit(soundLibraryLoaded() ? 1 : 0);
    };
    // No fixture prepares this plain TEST, so the child chooses the driver, folder and device
    // itself.
    const auto mixerDevice = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::FileUtils::setAssetDirectory(BRISAVEL_TEST_DATA_DIR "/services");
        audio().useSilentDevice(false);
        audio().playEffect("effect.wav");
        // The condition covers both parts: a fallback to the silent device exits with 0 just as a
        // missing library does, and the expectation of 1 then fails.
        std::exit(!audio().isSilent() && soundLibraryLoaded() ? 1 : 0);
    };
    EXPECT_EXIT(headlessRun(), ::testing::ExitedWithCode(0), "") << "a headless run loaded SDL_mixer";
    EXPECT_EXIT(mixerDevice(), ::testing::ExitedWithCode(1), "") << "the mixer device played without it";
#endif
}

}  // namespace
