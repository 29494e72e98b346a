// The program the engine runs, as the program names itself: the engine holds no product name of its
// own. A program makes its product current first thing; the hosts' options start from the current one,
// and a host makes the one it was given current when it starts. Settings (Config), the log's threshold
// variable, the preference folder, the installed content and the window's title follow from it.
#pragma once

#include <string>

namespace eng {

struct Product {
    // Lower case, for files and folders: the preference folder, "<name>.conf", share/<name>/assets.
    std::string name;
    // The window's and the page's title.
    std::string title;
    // The content in the build tree, where no installed copy is found beside the program.
    std::string builtAssetDirectory;

    // "<NAME>_<KEY>": the environment variable of the setting `key`, upper case, every character other
    // than a letter or a digit made '_'; empty while the product has no name.
    std::string environmentName(const std::string& key) const;
    // "<name>.conf"; empty while the product has no name.
    std::string configFileName() const;

    static void makeCurrent(const Product& product);
    // Nameless until a program makes its own current.
    static const Product& current();
};

}  // namespace eng
