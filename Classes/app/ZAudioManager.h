// The game's sounds: the background music and the effects, by fixed file names, played through the
// engine's audio engine. A lazily created singleton. The player's music and sounds settings
// (ZPlayerSettings) decide what reaches the audio engine: music that is off is neither preloaded nor
// played nor resumed, though the game's wish for it is kept, so that turning it on starts it (or
// resumes it where it stopped); effects that are off are neither preloaded nor played. With both off
// nothing opens the audio device (in a browser, no audio context is started).
#pragma once

#include <string>

class ZAudioManager {
public:
    static const char* const BACKGROUND_SOUND;
    static const char* const AIR_HORN_SOUND;
    static const char* const SHIP_BELL;
    static const char* const BUBBLES_SOUND;
    static const char* const IRON_BUBBLES_SOUND;
    static const char* const STARFISH_ENTER_SOUND;
    static const char* const STARFISH_COLLISION_SOUND;

    // The one audio manager, made (and its sounds preloaded) on the first call.
    static ZAudioManager* getInstance();
    // Unloads the preloaded sounds.
    virtual ~ZAudioManager();
    ZAudioManager(const ZAudioManager&) = delete;
    ZAudioManager& operator=(const ZAudioManager&) = delete;

    void preloadSounds();
    void unloadSounds();
    void playBackgroundMusic(const char* file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    // Resumes the music only when it was playing (paused by going to the background, say).
    void resumeBackgroundMusicIfNecessary();
    void playEffect(const char* file, bool loop);
    // While muted no effect plays: a race sailed off the screen (a replay made a ghost) is silent.
    void setEffectsMuted(bool muted) { m_effectsMuted = muted; }
    // The player turned the music on or off: off pauses the music where it is; on resumes it (or starts
    // it) when the game wants it and has not paused it.
    void applyMusicSetting();
    // The player turned the sounds on or off: off stops the effects playing; on preloads them again.
    void applySoundsSetting();
    // Shuts the audio engine down.
    void end();

    // True between playBackgroundMusic and the next stopBackgroundMusic.
    bool isMusicPlaying() const { return m_musicPlaying; }

    static ZAudioManager* s_instance;

private:
    ZAudioManager();

    void preloadEffects();
    // Plays the wanted music from its start, or resumes it when the audio engine has it already.
    void startOrResumeMusic();

    bool m_musicPlaying;
    bool m_effectsMuted = false;
    std::string m_musicFile;
    bool m_musicLoops = false;
    bool m_musicPaused = false;   // by the game (a paused race, the background), until resumed
    bool m_musicStarted = false;  // the audio engine was asked to play it since the last play or stop
};
