// Open TrueType fonts by (file, whole point size). A font that cannot be opened is remembered as
// missing, so it is reported once, not on every label.
#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontCache {
public:
    // Null (logged the first time) when the file cannot be opened as a font.
    static TTF_Font* font(const std::string& file, float size);
    // Closes every font; call before TTF_Quit.
    static void closeAll();

private:
    static std::map<std::pair<std::string, int>, TTF_Font*>& fonts();
};

}  // namespace eng
