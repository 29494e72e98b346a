/*
 * Plays music and effects by calling SDL_mixer through the MixerLibrary table. Opening starts SDL
 * audio, then the library, then the mixer, and a failure undoes the steps already done. Playing
 * loads the sound when it is not yet held, and a failed load or play leaves its reason in
 * m_lastError.
 */
#include "services/MixerAudioDevice.h"

#include <SDL.h>

namespace eng {
namespace {
// Also the range unloadEffect searches, so it must cover the channels allocated in open.
constexpr int kMixingChannels = 16;
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const MixerLibrary* mix = MixerLibrary::load(error);
    if (!mix) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Taken before the teardown, whose calls could replace SDL's error text.
        error = Mix_GetError();
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->allocateChannels(kMixingChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(*mix));
}

MixerAudioDevice::~MixerAudioDevice() {
    // Playback stops before its data is freed, and the data is freed before the mixer closes.
    m_mix.haltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : m_effects) m_mix.freeChunk(chunk);
    m_mix.closeAudio();
    m_mix.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::releaseMusic() {
    if (!m_music) return;
    m_mix.haltMusic();
    m_mix.freeMusic(m_music);
    m_music = nullptr;
    m_musicPath.clear();
}

bool MixerAudioDevice::loadMusic(const std::string& path) {
    // The same piece is reused without opening the file again.
    if (m_music && path == m_musicPath) return true;
    releaseMusic();
    m_music = m_mix.loadMusic(path.c_str());
    if (!m_music) {
        m_lastError = Mix_GetError();
        return false;
    }
    m_musicPath = path;
    return true;
}

bool MixerAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!loadMusic(path)) return false;
    // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there once
    // is 0. In both, -1 loops without end.
    if (m_mix.playMusic(m_music, loop ? -1 : 1) != 0) {
        m_lastError = Mix_GetError();
        return false;
    }
    return true;
}

void MixerAudioDevice::stopMusic(bool releaseData) {
    m_mix.haltMusic();
    if (releaseData) releaseMusic();
}

void MixerAudioDevice::pauseMusic() {
    m_mix.pauseMusic();
}

void MixerAudioDevice::resumeMusic() {
    m_mix.resumeMusic();
}

bool MixerAudioDevice::isMusicPlaying() const {
    // SDL_mixer still reports paused music as playing, hence the second test.
    return m_mix.playingMusic() && !m_mix.pausedMusic();
}

bool MixerAudioDevice::loadEffect(const std::string& path) {
    if (m_effects.count(path)) return true;
    Mix_Chunk* chunk = m_mix.loadWav(path.c_str());
    if (!chunk) {
        m_lastError = Mix_GetError();
        return false;
    }
    m_effects[path] = chunk;
    return true;
}

bool MixerAudioDevice::playEffect(const std::string& path, bool loop) {
    if (!loadEffect(path)) return false;
    // Channel -1 asks for a free one; with all 16 busy the call fails and the effect is not heard.
    if (m_mix.playChannel(-1, m_effects[path], loop ? -1 : 0) < 0) {
        m_lastError = Mix_GetError();
        return false;
    }
    return true;
}

void MixerAudioDevice::unloadEffect(const std::string& path) {
    const auto found = m_effects.find(path);
    if (found == m_effects.end()) return;
    // A chunk must not be freed while a channel still reads it.
    for (int channel = 0; channel < kMixingChannels; ++channel)
        if (m_mix.getChunk(channel) == found->second) m_mix.haltChannel(channel);
    m_mix.freeChunk(found->second);
    m_effects.erase(found);
}

void MixerAudioDevice::stopAllEffects() {
    m_mix.haltChannel(-1);
}

}  // namespace eng
