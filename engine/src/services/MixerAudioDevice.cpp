#include "services/MixerAudioDevice.h"

#include <SDL.h>

namespace eng {
namespace {
constexpr int kMixingChannels = 16;
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixingChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : m_effects) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::releaseMusic() {
    if (!m_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicPath.clear();
}

bool MixerAudioDevice::loadMusic(const std::string& path) {
    if (m_music && path == m_musicPath) return true;
    releaseMusic();
    m_music = Mix_LoadMUS(path.c_str());
    if (!m_music) {
        m_lastError = Mix_GetError();
        return false;
    }
    m_musicPath = path;
    return true;
}

bool MixerAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!loadMusic(path)) return false;
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        m_lastError = Mix_GetError();
        return false;
    }
    return true;
}

void MixerAudioDevice::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) releaseMusic();
}

void MixerAudioDevice::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudioDevice::resumeMusic() {
    Mix_ResumeMusic();
}

bool MixerAudioDevice::isMusicPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool MixerAudioDevice::loadEffect(const std::string& path) {
    if (m_effects.count(path)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        m_lastError = Mix_GetError();
        return false;
    }
    m_effects[path] = chunk;
    return true;
}

bool MixerAudioDevice::playEffect(const std::string& path, bool loop) {
    if (!loadEffect(path)) return false;
    if (Mix_PlayChannel(-1, m_effects[path], loop ? -1 : 0) < 0) {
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
        if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
    Mix_FreeChunk(found->second);
    m_effects.erase(found);
}

void MixerAudioDevice::stopAllEffects() {
    Mix_HaltChannel(-1);
}

}  // namespace eng
