// The game's sounds: the background music and the effects, by fixed file names, played through the
// engine's audio engine. A lazily created singleton.
#pragma once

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
    // Shuts the audio engine down.
    void end();

    // True between playBackgroundMusic and the next stopBackgroundMusic.
    bool isMusicPlaying() const { return m_musicPlaying; }

    static ZAudioManager* s_instance;

private:
    ZAudioManager();

    bool m_musicPlaying;
};
