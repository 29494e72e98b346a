// One rule of the tutorial: a sentence and the sprite frame that pictures it, and, for some rules, a
// note under the sentence.
#pragma once

#include <string>

struct ZHowToPlayRule {
    std::string sentence;
    std::string frameName;
    std::string note = {};  // empty: none
};
