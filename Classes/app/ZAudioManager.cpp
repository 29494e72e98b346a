#include "app/ZAudioManager.h"

#include "engine/AudioEngine.h"

const char* const ZAudioManager::BACKGROUND_SOUND = "sounds/Ocean waves from ferry.mp3";
const char* const ZAudioManager::AIR_HORN_SOUND = "sounds/Airhorn.mp3";
const char* const ZAudioManager::SHIP_BELL = "sounds/Ship_Bell.mp3";
const char* const ZAudioManager::BUBBLES_SOUND = "sounds/bubbles.mp3";
const char* const ZAudioManager::IRON_BUBBLES_SOUND = "sounds/iron_bubbles.mp3";
const char* const ZAudioManager::STARFISH_ENTER_SOUND = "sounds/starfish_enter.mp3";
const char* const ZAudioManager::STARFISH_COLLISION_SOUND = "sounds/starfish_collision.mp3";

ZAudioManager* ZAudioManager::s_instance = nullptr;

namespace {
// The effects kept loaded while the game is in the foreground; the others load when first played.
const char* const kPreloadedEffects[] = {ZAudioManager::AIR_HORN_SOUND, ZAudioManager::SHIP_BELL,
                                         ZAudioManager::IRON_BUBBLES_SOUND,
                                         ZAudioManager::STARFISH_COLLISION_SOUND};
}  // namespace

ZAudioManager* ZAudioManager::getInstance() {
    if (!s_instance) {
        s_instance = new ZAudioManager();
    }
    return s_instance;
}

ZAudioManager::ZAudioManager() : m_musicPlaying(false) {
    preloadSounds();
}

ZAudioManager::~ZAudioManager() {
    unloadSounds();
}

void ZAudioManager::preloadSounds() {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.preloadBackgroundMusic(BACKGROUND_SOUND);
    for (const char* effect : kPreloadedEffects) {
        audio.preloadEffect(effect);
    }
}

void ZAudioManager::unloadSounds() {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.unloadEffect(BACKGROUND_SOUND);
    for (const char* effect : kPreloadedEffects) {
        audio.unloadEffect(effect);
    }
}

void ZAudioManager::playBackgroundMusic(const char* file, bool loop) {
    m_musicPlaying = true;
    eng::AudioEngine::instance().playBackgroundMusic(file, loop);
}

void ZAudioManager::stopBackgroundMusic() {
    m_musicPlaying = false;
    eng::AudioEngine::instance().stopBackgroundMusic(false);
}

void ZAudioManager::pauseBackgroundMusic() {
    eng::AudioEngine::instance().pauseBackgroundMusic();
}

void ZAudioManager::resumeBackgroundMusicIfNecessary() {
    if (m_musicPlaying) {
        eng::AudioEngine::instance().resumeBackgroundMusic();
    }
}

void ZAudioManager::playEffect(const char* file, bool loop) {
    eng::AudioEngine::instance().playEffect(file, loop);
}

void ZAudioManager::end() {
    eng::AudioEngine::instance().end();
}
