/*
 * Reads and writes the player's choices as texts in the settings store and keeps no copy of them
 * here. A getter compares the stored text with the text of each possible choice; a setter hands
 * the new choice's text to change. The text overloads therefore fix the stored format as well as
 * the wording. change tells whether it wrote, so the audio manager hears only of real changes.
 */
#include "app/ZPlayerSettings.h"

#include "app/ZAnalytics.h"
#include "app/ZAudioManager.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace {

// Each list starts with its default.
constexpr bool kOnOff[] = {true, false};
// The setters pass entry 0 to change as the default, so reordering a list moves the default for
// reading and for writing alike.
constexpr ZHelmSense kSenses[] = {ZHelmSense::Tiller, ZHelmSense::Wheel};
constexpr ZSailingAidChoice kAidChoices[] = {ZSailingAidChoice::Automatic, ZSailingAidChoice::On,
                                             ZSailingAidChoice::Off};

// The choice whose text the store holds under `key`; the first of `choices` (the default) when the key
// is absent or holds a text the game does not know, which is said in the log.
template <class Choice, size_t N>
Choice storedChoice(const char* key, const Choice (&choices)[N]) {
    const std::string stored = eng::SettingsStore::instance().getStringForKey(key, "");
    // Each choice in a list needs a text of its own: with two alike, the later one would be read
    // back as the earlier.
    for (Choice choice : choices) {
        if (stored == ZPlayerSettings::text(choice)) return choice;
    }
    if (!stored.empty()) {
        eng::logWarning(eng::LogCategory::Game,
                        "Settings: \"%s\" holds \"%s\", which is no choice; \"%s\" is used", key,
                        stored.c_str(), ZPlayerSettings::text(choices[0]));
    }
    return choices[0];
}

}  // namespace

bool ZPlayerSettings::musicOn() {
    return storedChoice(kMusicKey, kOnOff);
}

bool ZPlayerSettings::soundsOn() {
    return storedChoice(kSoundsKey, kOnOff);
}

ZHelmSense ZPlayerSettings::helmSense() {
    return storedChoice(kHelmKey, kSenses);
}

ZSailingAidChoice ZPlayerSettings::sailingAid() {
    return storedChoice(kSailingAidKey, kAidChoices);
}

void ZPlayerSettings::setMusicOn(bool on) {
    // change runs first and stores the value whether or not there is an audio manager, so
    // applyMusicSetting is called with the new value already written.
    if (change(kMusicKey, "music", text(on), text(kOnOff[0])) && ZAudioManager::s_instance) {
        ZAudioManager::s_instance->applyMusicSetting();
    }
}

void ZPlayerSettings::setSoundsOn(bool on) {
    if (change(kSoundsKey, "sounds", text(on), text(kOnOff[0])) && ZAudioManager::s_instance) {
        ZAudioManager::s_instance->applySoundsSetting();
    }
}

void ZPlayerSettings::setHelmSense(ZHelmSense sense) {
    change(kHelmKey, "helm", text(sense), text(kSenses[0]));
}

void ZPlayerSettings::setSailingAid(ZSailingAidChoice choice) {
    change(kSailingAidKey, "sailing aid", text(choice), text(kAidChoices[0]));
}

bool ZPlayerSettings::change(const char* key, const char* setting, const char* value,
                             const char* defaultValue) {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    // With no music key stored, setMusicOn(true) compares "On" with the fallback "On" and returns
    // false: the key stays absent and no event is sent.
    if (store.getStringForKey(key, defaultValue) == value) return false;
    store.setStringForKey(key, value);
    const ZAnalytics::Parameters parameters = {{"setting", setting}, {"value", value}};
    ZAnalytics::logEvent(kChangeEvent, &parameters);
    return true;
}

const char* ZPlayerSettings::text(bool on) {
    return on ? "On" : "Off";
}

const char* ZPlayerSettings::text(ZHelmSense sense) {
    return sense == ZHelmSense::Wheel ? "Wheel" : "Tiller";
}

const char* ZPlayerSettings::text(ZSailingAidChoice choice) {
    switch (choice) {
        case ZSailingAidChoice::On:
            return "On";
        case ZSailingAidChoice::Off:
            return "Off";
        case ZSailingAidChoice::Automatic:
            // Falls to the return below, which also gives every path a result. Without a default
            // label, a compiler can warn when a new choice is not handled here.
            break;
    }
    return "Automatic";
}
