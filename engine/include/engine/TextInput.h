// Where typed text goes: the hosts pass what the platform's text input delivers (SDL text events, the
// on-screen keyboard, scripted input) to these entry points, which route it to the text box being
// edited. With no box editing, input is dropped.
#pragma once

#include <string>

namespace eng {

class TextBox;

class TextInput {
public:
    static void insertText(const std::string& utf8);
    static void deleteBackward();
    static void returnPressed();
    // The box being edited, or null.
    static TextBox* activeBox();

private:
    friend class TextBox;
    // Only boxes change the active box, as they begin and end editing.
    static void setActiveBox(TextBox* box);
};

}  // namespace eng
