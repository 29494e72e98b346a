// The device without sound: it keeps what a real one would know (the music loaded and whether it plays)
// so the game behaves the same with or without a sound card.
#pragma once

#include <string>

#include "services/AudioDevice.h"

namespace eng {

class SilentAudioDevice final : public AudioDevice {
public:
    bool loadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return m_musicStarted && !m_musicPaused; }

    bool loadEffect(const std::string&) override { return true; }
    bool playEffect(const std::string&, bool) override { return true; }
    void unloadEffect(const std::string&) override {}
    void stopAllEffects() override {}

    bool isSilent() const override { return true; }
    std::string lastError() const override { return ""; }

private:
    std::string m_music;
    bool m_musicStarted = false;
    bool m_musicPaused = false;
};

}  // namespace eng
