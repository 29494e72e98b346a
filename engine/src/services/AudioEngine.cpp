/*
 * Plays music and effects through a single device, made when a call first needs it and replaced by
 * a silent one if no real device opens. Playback requests are recorded before anything else
 * happens, so the record also shows those that failed. Names are then resolved to existing files,
 * and found paths are remembered. Problems are logged once per file, and end() drops the device
 * along with the remembered paths and problems.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/MixerAudioDevice.h"
#include "services/SilentAudioDevice.h"

namespace eng {

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

AudioDevice& AudioEngine::device() {
    if (m_device) return *m_device;
    if (!m_silentRequested) {
        std::string error;
        m_device = MixerAudioDevice::open(error);
        if (!m_device)
            logWarning(LogCategory::Engine, "Audio: no audio device (%s); sounds are silent", error.c_str());
    }
    if (!m_device) m_device = std::make_unique<SilentAudioDevice>();
    return *m_device;
}

// A change drops the current device, and the next call of device() makes one of the wanted kind.
// Asking for the same kind again leaves the device untouched.
void AudioEngine::useSilentDevice(bool silent) {
    if (silent == m_silentRequested) return;
    m_silentRequested = silent;
    m_device.reset();
}

// Makes the device if there is none yet, since only then is it known whether a real one opens.
bool AudioEngine::isSilent() {
    return device().isSilent();
}

void AudioEngine::record(AudioRequest::Kind kind, const std::string& file, bool loop) {
    // A long session must not grow the record for ever: the older half goes once it is full.
    if (m_requests.size() >= kRecordedRequestLimit)
        m_requests.erase(m_requests.begin(), m_requests.begin() + kRecordedRequestLimit / 2);
    m_requests.push_back(AudioRequest{kind, file, loop});
}

// insert reports true only for a file not yet in the set, so a second problem with the same file
// is not logged, even if it is a different one.
void AudioEngine::reportOnce(const std::string& file, const std::string& problem) {
    if (m_reportedFiles.insert(file).second)
        logError(LogCategory::Content, "Audio: cannot play \"%s\" (%s)", file.c_str(), problem.c_str());
}

// Falls back from a missing .mp3 to an .ogg beside it: "music/theme.mp3" becomes "music/theme.ogg"
// if that exists. The ending must be in lower case. Empty means neither file was found.
std::string AudioEngine::shippedPath(const std::string& file) {
    const std::string path = FileUtils::fullPath(file);
    if (FileUtils::exists(path)) return path;
    const std::string mp3 = ".mp3";
    // The length is checked first because the subtraction is unsigned and would wrap round for a
    // path shorter than the ending.
    if (path.size() <= mp3.size() || path.compare(path.size() - mp3.size(), mp3.size(), mp3) != 0) return "";
    const std::string ogg = path.substr(0, path.size() - mp3.size()) + ".ogg";
    return FileUtils::exists(ogg) ? ogg : "";
}

std::string AudioEngine::existingPath(const std::string& file) {
    // Effects play again and again in a race: the file system is asked about a path once, not at every
    // play (a file that goes afterwards is the device's to report).
    const std::string asked = FileUtils::fullPath(file);
    const auto found = m_foundPaths.find(asked);
    if (found != m_foundPaths.end()) return found->second;
    std::string path = shippedPath(file);
    if (!path.empty()) {
        // Only files that were found are remembered. A missing one is looked for at every request,
        // so it plays once it appears.
        m_foundPaths.emplace(asked, path);
        return path;
    }
    reportOnce(file, "no such file");
    return "";
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record(AudioRequest::Kind::PreloadMusic, file);
    const std::string path = existingPath(file);
    if (!path.empty() && !device().loadMusic(path)) reportOnce(file, device().lastError());
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record(AudioRequest::Kind::PlayMusic, file, loop);
    const std::string path = existingPath(file);
    if (!path.empty() && !device().playMusic(path, loop)) reportOnce(file, device().lastError());
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // The record has no field of its own for releaseData, so it goes in the one used for loop.
    record(AudioRequest::Kind::StopMusic, "", releaseData);
    // Uses m_device rather than device(), so that stopping does not open an audio device when
    // nothing has played. Pausing, resuming and unloading do the same.
    if (m_device) m_device->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    record(AudioRequest::Kind::PauseMusic);
    if (m_device) m_device->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record(AudioRequest::Kind::ResumeMusic);
    if (m_device) m_device->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_device && m_device->isMusicPlaying();
}

void AudioEngine::preloadEffect(const std::string& file) {
    record(AudioRequest::Kind::PreloadEffect, file);
    const std::string path = existingPath(file);
    if (!path.empty() && !device().loadEffect(path)) reportOnce(file, device().lastError());
}

// Returns 0 when the file is missing or the device refuses it; only an effect that started takes a
// new number.
unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    record(AudioRequest::Kind::PlayEffect, file, loop);
    const std::string path = existingPath(file);
    if (path.empty()) return 0;
    if (!device().playEffect(path, loop)) {
        reportOnce(file, device().lastError());
        return 0;
    }
    return ++m_lastEffectId;
}

void AudioEngine::unloadEffect(const std::string& file) {
    record(AudioRequest::Kind::UnloadEffect, file);
    const std::string asked = FileUtils::fullPath(file);
    const auto found = m_foundPaths.find(asked);
    // The device was given the resolved path, which may be the .ogg of an .mp3 name, so that is
    // the one to unload. A file never found is passed under its plain full path.
    if (m_device) m_device->unloadEffect(found != m_foundPaths.end() ? found->second : asked);
}

void AudioEngine::stopAllEffects() {
    record(AudioRequest::Kind::StopAllEffects);
    if (m_device) m_device->stopAllEffects();
}

// The engine can be used again afterwards: the next sound opens a new device, looks its file up
// afresh and may log its problem again.
void AudioEngine::end() {
    record(AudioRequest::Kind::End);
    m_device.reset();
    m_reportedFiles.clear();
    m_foundPaths.clear();
}

}  // namespace eng
