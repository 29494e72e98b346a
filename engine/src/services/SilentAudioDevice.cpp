/*
 * Stands in for playback with a path and two flags: loading a different path stops the old music
 * first, and playing is loading plus setting the flags.
 */
#include "services/SilentAudioDevice.h"

namespace eng {

bool SilentAudioDevice::loadMusic(const std::string& path) {
    if (path != m_music) stopMusic(true);
    m_music = path;
    return true;
}

bool SilentAudioDevice::playMusic(const std::string& path, bool) {
    loadMusic(path);
    m_musicStarted = true;
    m_musicPaused = false;
    return true;
}

void SilentAudioDevice::stopMusic(bool releaseData) {
    m_musicStarted = false;
    m_musicPaused = false;
    if (releaseData) m_music.clear();
}

void SilentAudioDevice::pauseMusic() {
    // Pausing with nothing started leaves the flag false.
    m_musicPaused = m_musicStarted;
}

void SilentAudioDevice::resumeMusic() {
    m_musicPaused = false;
}

}  // namespace eng
