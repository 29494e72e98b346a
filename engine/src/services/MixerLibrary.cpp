/*
 * Fills one shared table of SDL_mixer function pointers for the audio code to call through. The
 * web build takes the linked functions' addresses; elsewhere the shared library is opened by file
 * name and each function is looked up by its symbol. A table is handed out only when every lookup
 * succeeded, so callers need no null checks on its fields.
 */
#include "services/MixerLibrary.h"

#include <SDL.h>

#include <type_traits>

namespace eng {

#ifdef __EMSCRIPTEN__
// The web build links SDL_mixer into the program: there is nothing to load, and no module loader.
const MixerLibrary* MixerLibrary::load(std::string& /*error*/) {
    // Built once, on the first call; later calls return the same table.
    static const MixerLibrary s_library = [] {
        MixerLibrary library;
        library.init = &Mix_Init;
        library.quit = &Mix_Quit;
        library.openAudio = &Mix_OpenAudio;
        library.closeAudio = &Mix_CloseAudio;
        library.querySpec = &Mix_QuerySpec;
        library.allocateChannels = &Mix_AllocateChannels;
        library.loadMusic = &Mix_LoadMUS;
        library.freeMusic = &Mix_FreeMusic;
        library.playMusic = &Mix_PlayMusic;
        library.haltMusic = &Mix_HaltMusic;
        library.pauseMusic = &Mix_PauseMusic;
        library.resumeMusic = &Mix_ResumeMusic;
        library.playingMusic = &Mix_PlayingMusic;
        library.pausedMusic = &Mix_PausedMusic;
        library.loadWav = &Mix_LoadWAV;
        library.freeChunk = &Mix_FreeChunk;
        library.playChannel = &Mix_PlayChannel;
        library.haltChannel = &Mix_HaltChannel;
        library.getChunk = &Mix_GetChunk;
        return library;
    }();
    return &s_library;
}
#else
namespace {

#if defined(_WIN32)
constexpr const char* kLibraryFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.0.dylib";
#else
// The name carries the ABI number, since the plain .so link usually comes only with development
// packages.
constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";
#endif

// The cast takes its type from the field passed in, but nothing ties the name to that field: a
// wrong pairing still compiles. Only the first missing name is kept for the message.
template <typename Function>
void lookUp(void* handle, const char* name, Function& out, std::string& missing) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
    if (!out && missing.empty()) missing = name;
}

}  // namespace

// Nothing to destroy: an audio device closed by a static destructor at exit can still call through it.
static_assert(std::is_trivially_destructible_v<MixerLibrary>);

const MixerLibrary* MixerLibrary::load(std::string& error) {
    static MixerLibrary s_library;
    static bool s_loaded = false;
    if (s_loaded) return &s_library;
    void* handle = SDL_LoadObject(kLibraryFile);
    if (!handle) {
        error = std::string("SDL_mixer cannot be loaded: ") + SDL_GetError();
        return nullptr;
    }
    // Filled as a local copy, so a failed lookup leaves the shared table untouched. s_loaded also
    // stays false then, and the next call tries again from the start.
    MixerLibrary library;
    std::string missing;
    if (!library.resolve(handle, missing)) {
        error = std::string(kLibraryFile) + " has no " + missing;
        SDL_UnloadObject(handle);
        return nullptr;
    }
    // Never unloaded: codecs may leave exit handlers behind.
    s_library = library;
    s_loaded = true;
    return &s_library;
}

// Goes through the whole list even after a miss and judges by `missing` at the end. A function
// added to the class needs a line here and one in the web table, or its pointer stays null.
bool MixerLibrary::resolve(void* handle, std::string& missing) {
    lookUp(handle, "Mix_Init", init, missing);
    lookUp(handle, "Mix_Quit", quit, missing);
    lookUp(handle, "Mix_OpenAudio", openAudio, missing);
    lookUp(handle, "Mix_CloseAudio", closeAudio, missing);
    lookUp(handle, "Mix_QuerySpec", querySpec, missing);
    lookUp(handle, "Mix_AllocateChannels", allocateChannels, missing);
    lookUp(handle, "Mix_LoadMUS", loadMusic, missing);
    lookUp(handle, "Mix_FreeMusic", freeMusic, missing);
    lookUp(handle, "Mix_PlayMusic", playMusic, missing);
    lookUp(handle, "Mix_HaltMusic", haltMusic, missing);
    lookUp(handle, "Mix_PauseMusic", pauseMusic, missing);
    lookUp(handle, "Mix_ResumeMusic", resumeMusic, missing);
    lookUp(handle, "Mix_PlayingMusic", playingMusic, missing);
    lookUp(handle, "Mix_PausedMusic", pausedMusic, missing);
    // SDL_mixer releases that offer Mix_LoadWAV only as a macro export no such symbol, so they are
    // refused here.
    lookUp(handle, "Mix_LoadWAV", loadWav, missing);
    lookUp(handle, "Mix_FreeChunk", freeChunk, missing);
    lookUp(handle, "Mix_PlayChannel", playChannel, missing);
    lookUp(handle, "Mix_HaltChannel", haltChannel, missing);
    lookUp(handle, "Mix_GetChunk", getChunk, missing);
    return missing.empty();
}

#endif

}  // namespace eng
