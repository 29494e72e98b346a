// What the audio engine needs of a device; paths are full paths of files that exist.
// Implementations: MixerAudioDevice (SDL_mixer) and SilentAudioDevice.
#pragma once

#include <string>

namespace eng {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Loading fails when the file cannot be decoded; lastError() then says why.
    virtual bool loadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual bool loadEffect(const std::string& path) = 0;
    virtual bool playEffect(const std::string& path, bool loop) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;

    virtual bool isSilent() const = 0;
    virtual std::string lastError() const = 0;
};

}  // namespace eng
