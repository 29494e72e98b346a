// Background music and sound effects by asset name ("sounds/Airhorn.mp3", resolved through
// FileUtils::fullPath), played with SDL_mixer. The device opens on first use. When no audio device can
// be opened, or when a host asks for silence (headless runs), a silent device stands in: it keeps the
// same state (what is loaded, whether music plays) without making a sound. In both cases every request
// is recorded, so tests can check what the game asked for.
// A missing or unreadable file gives one log line per file (until end()) and plays nothing; nothing crashes.
// The silent device does not decode: it checks only that a file exists, and cannot know how long a
// piece lasts, so music that does not loop plays on until it is stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class AudioDevice;

// A sound decoded as the mixer plays it: interleaved 16-bit samples at the output's rate.
struct DecodedSound {
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

struct AudioRequest {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadEffect,
        PlayEffect,
        UnloadEffect,
        StopAllEffects,
        End
    };
    Kind kind;
    std::string file;   // as the game named it; empty for requests without a file
    bool loop = false;  // PlayMusic and PlayEffect; StopMusic: whether the data is released

    bool operator==(const AudioRequest&) const = default;
};

class AudioEngine {
public:
    static AudioEngine& instance();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Loads the piece so that playing it starts at once; replaces any other preloaded piece.
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    // Continues paused music; does nothing when the music was stopped.
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    void preloadEffect(const std::string& file);
    // Plays the effect (loaded now if it was not preloaded); an id above 0, or 0 when it cannot play.
    unsigned playEffect(const std::string& file, bool loop = false);
    // Stops the effect where it plays and frees its data.
    void unloadEffect(const std::string& file);
    void stopAllEffects();
    // Stops everything, frees every sound and closes the device; a later request opens it again.
    // Hosts call it before they shut SDL down.
    void end();

    // True: use the silent device from now on (the current device is closed). False: a real device
    // again at the next request.
    void useSilentDevice(bool silent);
    // Whether the open device is the silent one (opens the device if needed).
    bool isSilent();

    // Whether the file exists and decodes (asset checks); opens a dummy output when no device is open.
    static bool canDecode(const std::string& file);
    // The file decoded whole, as canDecode decodes it; nothing (logged) when it does not decode.
    static std::optional<DecodedSound> decode(const std::string& file);
    // The full path of `file`, or of the Ogg Vorbis file of the same name when `file` is an MP3 that is
    // not shipped (the page ships its sounds as Ogg: smaller, and its MP3 decoder ignores the encoder's
    // delay and padding, so a loop would gap); empty when neither exists.
    static std::string shippedPath(const std::string& file);

    // The most recent requests, oldest first (at most kRecordedRequestLimit; older ones are dropped).
    static constexpr size_t kRecordedRequestLimit = 4096;
    const std::vector<AudioRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    AudioEngine();
    AudioDevice& device();
    // shippedPath(file), or empty (reported once) when there is no such file.
    std::string existingPath(const std::string& file);
    void reportOnce(const std::string& file, const std::string& problem);
    void record(AudioRequest::Kind kind, const std::string& file = "", bool loop = false);

    std::unique_ptr<AudioDevice> m_device;
    bool m_silentRequested = false;
    std::vector<AudioRequest> m_requests;
    std::set<std::string> m_reportedFiles;
    std::map<std::string, std::string> m_foundPaths;  // full paths asked for to the shipped ones
    unsigned m_lastEffectId = 0;
};

}  // namespace eng
