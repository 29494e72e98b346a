// Where content and saved data live. Content names ("CommonGraphics.plist", "TileMaps/x.tmx") are
// relative to the asset folder; an absolute path is used as it is.
#pragma once

#include <optional>
#include <string>

namespace eng {

class FileUtils {
public:
    // A relative folder is taken from the current directory, once, when it is set.
    static void setAssetDirectory(const std::string& dir);
    static const std::string& assetDirectory();
    // Full path of a content file: absolute paths unchanged, others under the asset folder.
    static std::string fullPath(const std::string& name);
    static bool exists(const std::string& path);
    // Whole file as bytes; nullopt (and a log line) when it cannot be read.
    static std::optional<std::string> readFile(const std::string& name);
    // Folder of `path` with a trailing slash ("" when none), for resolving names relative to a file.
    static std::string directoryOf(const std::string& path);

    // The folder for saved data (settings store, analytics log), created when it is set and again on
    // demand. One that cannot be created or written is not used, with one log line: the settings store
    // then keeps its values in memory for the run.
    static void setUserDataDirectory(const std::string& dir);
    static const std::string& userDataDirectory();
    // Whether what is saved there is kept after the run: a browser without storage for the page gives
    // it a folder in memory only, which the host says here; the game tells the player.
    static void setUserDataKept(bool kept);
    static bool isUserDataKept();
};

}  // namespace eng
