// Where typed text goes: the hosts pass what the platform's text input delivers (SDL text events, the
// on-screen keyboard, scripted input) to these entry points, which route it to the text box being
// edited. With no box editing, input is dropped.
#pragma once

#include <string>
#include <vector>

namespace eng {

class TextBox;

class TextInput {
public:
    static void insertText(const std::string& utf8);
    static void deleteBackward();
    static void returnPressed();
    // The box being edited, or null.
    static TextBox* activeBox();
    // The boxes on the stage, in the order they entered it: where a tap may begin editing (a page lays
    // its own text field there within the tap, for keyboards that open only inside one).
    static const std::vector<TextBox*>& boxesOnStage();

private:
    friend class TextBox;
    // Only boxes change the active box, as they begin and end editing, and the boxes on the stage, as
    // they enter and leave it.
    static void setActiveBox(TextBox* box);
    static void boxEntered(TextBox* box);
    static void boxLeft(TextBox* box);
};

}  // namespace eng
