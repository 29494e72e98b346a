// The sound card through SDL_mixer (loaded when the device opens): one piece of music at a time and
// any number of effects, kept decoded in memory by path.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "services/AudioDevice.h"
#include "services/MixerLibrary.h"

namespace eng {

class MixerAudioDevice final : public AudioDevice {
public:
    // The open device, or null with the reason in `error` (no audio device, no SDL_mixer, mixer failure).
    static std::unique_ptr<MixerAudioDevice> open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool loadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    bool loadEffect(const std::string& path) override;
    bool playEffect(const std::string& path, bool loop) override;
    void unloadEffect(const std::string& path) override;
    void stopAllEffects() override;

    bool isSilent() const override { return false; }
    std::string lastError() const override { return m_lastError; }

private:
    explicit MixerAudioDevice(const MixerLibrary& mix) : m_mix(mix) {}
    void releaseMusic();

    const MixerLibrary& m_mix;

    std::string m_musicPath;
    Mix_Music* m_music = nullptr;
    std::map<std::string, Mix_Chunk*> m_effects;
    std::string m_lastError;
};

}  // namespace eng
