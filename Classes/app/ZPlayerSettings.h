// The player's own choices, made in the settings dialog and kept in the settings store, each under a
// key of its own: music and sounds on or off, the sense of the helm and the sailing aid. A key that is
// absent (a player who never chose), or holds a value this game does not know, gives the default, and
// the defaults are the game as it plays without the dialog. Each value is read from the store when it
// is asked for, so a choice holds from the moment it is written, and after a restart. A change is one
// write (durable when it returns) and one analytics event "setting change" with the setting's name and
// its new value; choosing the value already chosen writes and sends nothing.
#pragma once

// Which way a drag turns the boat. A tiller: drag right and the bow turns left, as a tiller pushed to
// starboard does. A wheel: drag right and the bow turns right.
enum class ZHelmSense { Tiller, Wheel };

// Automatic: on until the first level of Basic is passed.
enum class ZSailingAidChoice { Automatic, On, Off };

class ZPlayerSettings {
public:
    ZPlayerSettings() = delete;

    static constexpr const char* kMusicKey = "Settings-music";
    static constexpr const char* kSoundsKey = "Settings-sounds";
    static constexpr const char* kHelmKey = "Settings-helm";
    static constexpr const char* kSailingAidKey = "Settings-sailingAid";
    static constexpr const char* kChangeEvent = "setting change";

    static bool musicOn();
    static bool soundsOn();
    static ZHelmSense helmSense();
    static ZSailingAidChoice sailingAid();

    // Music and sounds take effect at once: the audio manager, when there is one, is told.
    static void setMusicOn(bool on);
    static void setSoundsOn(bool on);
    static void setHelmSense(ZHelmSense sense);
    static void setSailingAid(ZSailingAidChoice choice);

    // The texts the dialog shows and the store keeps: "On"/"Off", "Tiller"/"Wheel",
    // "Automatic"/"On"/"Off".
    static const char* text(bool on);
    static const char* text(ZHelmSense sense);
    static const char* text(ZSailingAidChoice choice);

private:
    // Writes `value` under `key` and sends the event, unless the store holds it already (an absent key
    // holds `defaultValue`); whether it did.
    static bool change(const char* key, const char* setting, const char* value, const char* defaultValue);
};
