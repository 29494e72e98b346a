/*
 * Stands between the game and the audio engine, and remembers what music the game wants apart from
 * what the player's settings allow. Three flags carry this: wanted, paused by the game, and
 * already handed to the engine. Play, stop, pause and resume update them even while music is off,
 * so a later change of the setting can pick up from the right state.
 */
#include "app/ZAudioManager.h"

#include "app/ZPlayerSettings.h"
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
    if (ZPlayerSettings::musicOn()) {
        eng::AudioEngine::instance().preloadBackgroundMusic(BACKGROUND_SOUND);
    }
    if (ZPlayerSettings::soundsOn()) {
        preloadEffects();
    }
}

void ZAudioManager::preloadEffects() {
    for (const char* effect : kPreloadedEffects) {
        eng::AudioEngine::instance().preloadEffect(effect);
    }
}

// Ignores the settings, since they may have changed after the sounds were loaded.
void ZAudioManager::unloadSounds() {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.unloadEffect(BACKGROUND_SOUND);
    for (const char* effect : kPreloadedEffects) {
        audio.unloadEffect(effect);
    }
}

void ZAudioManager::playBackgroundMusic(const char* file, bool loop) {
    m_musicPlaying = true;
    m_musicFile = file;
    m_musicLoops = loop;
    m_musicPaused = false;
    // Cleared so that the new file plays from its start instead of resuming the previous one. With
    // music off the request is only remembered here.
    m_musicStarted = false;
    if (ZPlayerSettings::musicOn()) {
        startOrResumeMusic();
    }
}

void ZAudioManager::stopBackgroundMusic() {
    m_musicPlaying = false;
    m_musicPaused = false;
    m_musicStarted = false;
    eng::AudioEngine::instance().stopBackgroundMusic(false);
}

void ZAudioManager::pauseBackgroundMusic() {
    m_musicPaused = true;
    eng::AudioEngine::instance().pauseBackgroundMusic();
}

void ZAudioManager::resumeBackgroundMusicIfNecessary() {
    // Cleared even when the music is off, or turning it on later would still find it paused and
    // stay silent.
    m_musicPaused = false;
    if (m_musicPlaying && ZPlayerSettings::musicOn()) {
        startOrResumeMusic();
    }
}

// Callers check the setting first. Music requested while off has not been started, so turning it
// on plays the file from the beginning; turned off and on again, it is already started and resumes
// where it paused.
void ZAudioManager::startOrResumeMusic() {
    if (m_musicStarted) {
        eng::AudioEngine::instance().resumeBackgroundMusic();
        return;
    }
    m_musicStarted = true;
    eng::AudioEngine::instance().playBackgroundMusic(m_musicFile, m_musicLoops);
}

void ZAudioManager::playEffect(const char* file, bool loop) {
    if (!m_effectsMuted && ZPlayerSettings::soundsOn()) {
        eng::AudioEngine::instance().playEffect(file, loop);
    }
}

void ZAudioManager::applyMusicSetting() {
    if (!ZPlayerSettings::musicOn()) {
        // Music that was never started needs no pause, and skipping the call leaves the audio
        // engine alone. The started flag stays set, so turning music on resumes it.
        if (m_musicStarted) {
            eng::AudioEngine::instance().pauseBackgroundMusic();
        }
    } else if (m_musicPlaying && !m_musicPaused) {
        startOrResumeMusic();
    }
}

void ZAudioManager::applySoundsSetting() {
    if (ZPlayerSettings::soundsOn()) {
        // Effects stopped by turning sounds off are not replayed; only the loading is repeated.
        preloadEffects();
    } else {
        eng::AudioEngine::instance().stopAllEffects();
    }
}

void ZAudioManager::end() {
    eng::AudioEngine::instance().end();
}
