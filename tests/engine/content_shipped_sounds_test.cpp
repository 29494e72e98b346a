// The shipped sounds as each build's decoder gives them: the sea loops without a gap (no run of silence
// at its ends, no step at the seam larger than the sound's own), and the page's Ogg Vorbis sounds last
// as long as the desktop's MP3 ones. The desktop decodes MP3 through mpg123 and Ogg through
// libvorbisfile; the web build (under node) decodes Ogg through SDL_mixer's stb_vorbis.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Node has no Web Audio, which the web build's SDL opens its output on: a stand-in that plays nothing
// lets SDL_mixer open its output and decode, as it does in the page. Removed again afterwards. SDL
// also resumes a suspended context on the document's first key or touch, so a document stands in too,
// and a navigator where node has none.
// clang-format off
EM_JS(void, brisavelStandInForWebAudio, (), {
    if (typeof globalThis.AudioContext !== 'undefined') return;
    globalThis.brisavelAudioStandIn = true;
    globalThis.AudioContext = function () { this.sampleRate = 44100; this.destination = {}; this.state = 'running'; };
    globalThis.AudioContext.prototype.createScriptProcessor = function () {
        return { connect: function () {}, disconnect: function () {} };
    };
    globalThis.AudioContext.prototype.resume = function () {};
    globalThis.AudioContext.prototype.close = function () {};
    globalThis.document = { getElementById: function () { return null; }, addEventListener: function () {} };
    // SDL asks the navigator whether a microphone could be opened; node 20 has no navigator.
    globalThis.brisavelNavigatorStandIn = typeof globalThis.navigator === 'undefined';
    if (globalThis.brisavelNavigatorStandIn) globalThis.navigator = {};
});
EM_JS(void, brisavelRemoveWebAudioStandIn, (), {
    if (!globalThis.brisavelAudioStandIn) return;
    delete globalThis.AudioContext;
    delete globalThis.document;
    if (globalThis.brisavelNavigatorStandIn) delete globalThis.navigator;
    delete globalThis.brisavelNavigatorStandIn;
    delete globalThis.brisavelAudioStandIn;
});
// clang-format on

class BrowserAudioStandIn {
public:
    BrowserAudioStandIn() {
        brisavelStandInForWebAudio();
        setenv("SDL_AUDIODRIVER", "emscripten", 1);
    }
    ~BrowserAudioStandIn() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        brisavelRemoveWebAudioStandIn();
    }
};
#else
struct BrowserAudioStandIn {
    BrowserAudioStandIn() {}  // the desktop decodes on SDL's dummy output
};
#endif

namespace {

using eng::DecodedSound;

constexpr const char* kSea = "sounds/Ocean waves from ferry";
constexpr double kSeaSeconds = 30.0;

class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousAssets = eng::FileUtils::assetDirectory();
        eng::FileUtils::setAssetDirectory(BRISAVEL_DEFAULT_ASSET_DIR);
    }
    void TearDown() override { eng::FileUtils::setAssetDirectory(m_previousAssets); }

    std::optional<DecodedSound> decode(const std::string& file) {
        BrowserAudioStandIn standIn;
        return eng::AudioEngine::decode(file);
    }

    std::string m_previousAssets;
};

int sampleAt(const DecodedSound& sound, size_t frame, int channel) {
    return sound.samples[frame * size_t(sound.channels) + size_t(channel)];
}

// The longest run of frames, in seconds, in which every channel stays within -60 dBFS.
double longestSilence(const DecodedSound& sound) {
    constexpr int kQuiet = 32;
    size_t run = 0, longest = 0;
    for (size_t frame = 0; frame < sound.frames(); ++frame) {
        bool quiet = true;
        for (int channel = 0; channel < sound.channels; ++channel)
            quiet = quiet && std::abs(sampleAt(sound, frame, channel)) <= kQuiet;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return double(longest) / sound.frequency;
}

// The largest step between two neighbouring frames of one channel, inside the sound and across the
// seam (the last frame to the first, as a loop plays them).
struct Steps {
    int inside = 0;
    int seam = 0;
};

Steps steps(const DecodedSound& sound) {
    Steps result;
    const size_t last = sound.frames() - 1;
    for (int channel = 0; channel < sound.channels; ++channel) {
        for (size_t frame = 0; frame < last; ++frame)
            result.inside = std::max(result.inside, std::abs(sampleAt(sound, frame + 1, channel) -
                                                             sampleAt(sound, frame, channel)));
        result.seam =
            std::max(result.seam, std::abs(sampleAt(sound, 0, channel) - sampleAt(sound, last, channel)));
    }
    return result;
}

struct SeaCase {
    const char* extension;
    const char* shippedFor;
};

class SeaLoop : public ShippedSounds, public ::testing::WithParamInterface<SeaCase> {};

TEST_P(SeaLoop, DecodesToThirtySecondsThatLoopWithoutAGap) {
#ifdef __EMSCRIPTEN__
    if (std::string(GetParam().extension) == ".mp3")
        GTEST_SKIP() << "the page ships the Ogg sea: the web build's MP3 decoder plays LAME's delay "
                        "and padding";
#endif
    const std::optional<DecodedSound> sea = decode(std::string(kSea) + GetParam().extension);
    ASSERT_TRUE(sea.has_value());
    ASSERT_GT(sea->frames(), 1u);
    // One output frame either way: a 22.05 kHz file resampled to the output's rate may round its end.
    // The web build's stb_vorbis gives 512 of the file's samples fewer (29.977 s): the loop is 23 ms
    // shorter, still without silence or a step at its seam.
#ifdef __EMSCRIPTEN__
    const double lengthTolerance = 0.025;
#else
    const double lengthTolerance = 1.0 / sea->frequency;
#endif
    EXPECT_NEAR(double(sea->frames()) / sea->frequency, kSeaSeconds, lengthTolerance);
    EXPECT_LT(longestSilence(*sea), 0.005)
        << "the sea falls silent for a while (an encoder's delay or padding)";
    const Steps found = steps(*sea);
    EXPECT_LE(found.seam, found.inside) << "the loop jumps at its seam";
}

INSTANTIATE_TEST_SUITE_P(Builds, SeaLoop,
                         ::testing::Values(SeaCase{".mp3", "desktop"}, SeaCase{".ogg", "page"}),
                         [](const auto& each) { return std::string(each.param.shippedFor); });

TEST_F(ShippedSounds, ThePagesOggSoundsLastAsLongAsTheDesktopsMp3Ones) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's MP3 decoder gives the encoder's delay and padding as sound";
#endif
    for (const char* name : {"Airhorn", "Ocean waves from ferry", "Ship_Bell", "bubbles", "iron_bubbles",
                             "starfish_collision", "starfish_enter"}) {
        const std::string sound = std::string("sounds/") + name;
        const std::optional<DecodedSound> mp3 = decode(sound + ".mp3");
        const std::optional<DecodedSound> ogg = decode(sound + ".ogg");
        ASSERT_TRUE(mp3 && ogg) << name;
        const double mp3Seconds = double(mp3->frames()) / mp3->frequency;
        const double oggSeconds = double(ogg->frames()) / ogg->frequency;
        EXPECT_NEAR(oggSeconds, mp3Seconds, 2.0 / ogg->frequency) << name;
    }
}

}  // namespace
