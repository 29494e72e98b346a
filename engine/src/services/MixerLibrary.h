// SDL_mixer, loaded when a real audio device is first wanted instead of linked into every program:
// with its sound codecs it is a dozen libraries that a headless race or a tool would load at start and
// never use. The functions the engine calls are looked up once; the library then stays loaded.
// Needs SDL (SDL_LoadObject) and SDL_mixer's header for the functions' types.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng {

class MixerLibrary {
public:
    // The loaded library, or null with the reason in `error` (not installed, or an SDL_mixer
    // without one of the functions below).
    static const MixerLibrary* load(std::string& error);

    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_PausedMusic) pausedMusic = nullptr;
    decltype(&Mix_LoadWAV) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;

private:
    MixerLibrary() = default;
    // Looks every function up in `handle`; false with the first missing name in `missing`.
    bool resolve(void* handle, std::string& missing);
};

}  // namespace eng
