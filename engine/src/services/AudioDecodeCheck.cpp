/*
 * Finds out whether a sound file can be decoded by loading it whole through SDL_mixer and looking
 * at the length of the samples. The mixer library and an open output come first; an output that is
 * already open is used as it is, and one opened for the check is closed after it. False also
 * covers a check that could not be made.
 */
#include <SDL.h>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/MixerLibrary.h"

namespace eng {
namespace {

// Decoding converts to the output format, so SDL_mixer needs an open output; a dummy one will do.
bool openOutputForDecoding(const MixerLibrary& mix, bool& openedHere) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    openedHere = false;
    if (mix.querySpec(&frequency, &format, &channels)) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // An audio driver named in the environment is respected; only without one is the dummy
        // driver asked for.
        if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    openedHere = true;
    return true;
}

}  // namespace

bool AudioEngine::canDecode(const std::string& file) {
    const std::string path = FileUtils::fullPath(file);
    if (!FileUtils::exists(path)) return false;
    std::string error;
    const MixerLibrary* mix = MixerLibrary::load(error);
    if (!mix) {
        logWarning(LogCategory::Engine, "Sound %s not checked: %s", file.c_str(), error.c_str());
        return false;
    }
    bool openedHere = false;
    if (!openOutputForDecoding(*mix, openedHere)) {
        logWarning(LogCategory::Engine, "Sound %s not checked: no audio output: %s", file.c_str(),
                   Mix_GetError());
        return false;
    }
    Mix_Chunk* chunk = mix->loadWav(path.c_str());
    // A file that loads but yields no samples counts as not decoded.
    const bool decoded = chunk && chunk->alen > 0;
    if (!decoded)
        logError(LogCategory::Content, "Sound %s does not decode: %s", file.c_str(), Mix_GetError());
    if (chunk) mix->freeChunk(chunk);
    if (openedHere) mix->closeAudio();
    return decoded;
}

}  // namespace eng
