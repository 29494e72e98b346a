// One rule of the tutorial: a sentence and the sprite frame that pictures it.
#pragma once

#include <string>

struct ZHowToPlayRule {
    std::string sentence;
    std::string frameName;
};
