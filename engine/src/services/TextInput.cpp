#include "engine/TextInput.h"

#include "engine/TextBox.h"

namespace eng {
namespace {
TextBox* s_activeBox = nullptr;  // not retained: a box clears it when it stops editing or dies
}

void TextInput::insertText(const std::string& utf8) {
    if (s_activeBox) s_activeBox->insertText(utf8);
}

void TextInput::deleteBackward() {
    if (s_activeBox) s_activeBox->deleteBackward();
}

void TextInput::returnPressed() {
    if (s_activeBox) s_activeBox->pressReturn();
}

TextBox* TextInput::activeBox() {
    return s_activeBox;
}

void TextInput::setActiveBox(TextBox* box) {
    s_activeBox = box;
}

}  // namespace eng
