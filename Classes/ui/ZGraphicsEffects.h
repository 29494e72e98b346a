// Messages that float for a second where something happened and then go by themselves: full opacity
// for half a second, a half-second fade, then the label removes itself from `layer`.
#pragma once

#include "engine/Types.h"

namespace eng {
class Node;
}

class ZGraphicsEffects {
public:
    ZGraphicsEffects() = delete;

    // `point` is in the coordinates of `layer`.
    static void showTransientOrangeMessage(const char* text, eng::Node* layer, eng::Vec2 point, int zOrder);
    static void showTransientGreenMessage(const char* text, eng::Node* layer, eng::Vec2 point, int zOrder);
    // Opens the messages' font and lays out every character a message of seconds uses, so that the first
    // message of a race does not stall the race tick that shows it reading the font file.
    static void prepareTransientMessages();
};
