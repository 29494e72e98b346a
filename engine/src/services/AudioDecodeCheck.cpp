/*
 * Decodes a whole sound file into 16-bit samples without playing it, and so also tells whether the
 * file can be decoded at all. The path is resolved first, then the mixer library is loaded and an
 * output is found or opened, since the mixer converts to that output's format. Whatever was opened
 * for this is closed again before returning, and the samples are copied out before that.
 */
#include <SDL.h>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/MixerLibrary.h"

namespace eng {
namespace {

// What was opened for decoding, to be closed again: a later device must find SDL's audio as it was.
struct DecodingOutput {
    // Both flags stay false when an output was already open, so closing then leaves that output
    // alone.
    bool startedAudio = false;
    bool openedMixer = false;
};

// Undoes the opening in reverse order: the mixer runs on top of SDL's audio subsystem.
void closeOutputForDecoding(const MixerLibrary& mix, const DecodingOutput& output) {
    if (output.openedMixer) mix.closeAudio();
    if (output.startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Decoding converts to the output format, so SDL_mixer needs an open output; a dummy one will do.
bool openOutputForDecoding(const MixerLibrary& mix, DecodingOutput& output) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (mix.querySpec(&frequency, &format, &channels)) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        output.startedAudio = true;
    }
    output.openedMixer = mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!output.openedMixer) closeOutputForDecoding(mix, output);
    return output.openedMixer;
}

}  // namespace

// Costs as much as decode, because the whole file is decoded and the samples are then thrown away.
bool AudioEngine::canDecode(const std::string& file) {
    return decode(file).has_value();
}

std::optional<DecodedSound> AudioEngine::decode(const std::string& file) {
    const std::string path = shippedPath(file);
    if (path.empty()) return std::nullopt;
    std::string error;
    const MixerLibrary* mix = MixerLibrary::load(error);
    if (!mix) {
        logWarning(LogCategory::Engine, "Sound %s not checked: %s", file.c_str(), error.c_str());
        return std::nullopt;
    }
    DecodingOutput output;
    if (!openOutputForDecoding(*mix, output)) {
        logWarning(LogCategory::Engine, "Sound %s not checked: no audio output: %s", file.c_str(),
                   Mix_GetError());
        return std::nullopt;
    }
    std::optional<DecodedSound> sound;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Asked again because the open output may differ from the request above, or may have been
    // opened elsewhere with other settings; the samples come in this format.
    mix->querySpec(&frequency, &format, &channels);
    Mix_Chunk* chunk = mix->loadWav(path.c_str());
    if (chunk && chunk->alen > 0 && format == AUDIO_S16SYS) {
        sound = DecodedSound{frequency, channels, {}};
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes: 8 bytes are 4 samples, which in stereo is 2 per channel. They are
        // copied because the chunk is freed below.
        sound->samples.assign(samples, samples + chunk->alen / sizeof(int16_t));
    } else {
        logError(LogCategory::Content, "Sound %s does not decode: %s", file.c_str(),
                 chunk && chunk->alen > 0 ? "the output is not 16-bit" : Mix_GetError());
    }
    if (chunk) mix->freeChunk(chunk);
    closeOutputForDecoding(*mix, output);
    return sound;
}

}  // namespace eng
