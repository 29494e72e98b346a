#include "engine/TextInput.h"

#include <algorithm>

#include "engine/TextBox.h"

namespace eng {
namespace {
TextBox* s_activeBox = nullptr;        // not retained: a box clears it when it stops editing or dies
std::vector<TextBox*> s_boxesOnStage;  // not retained either: a box leaves it as it leaves the stage or dies
}  // namespace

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

const std::vector<TextBox*>& TextInput::boxesOnStage() {
    return s_boxesOnStage;
}

void TextInput::setActiveBox(TextBox* box) {
    s_activeBox = box;
}

void TextInput::boxEntered(TextBox* box) {
    if (std::find(s_boxesOnStage.begin(), s_boxesOnStage.end(), box) == s_boxesOnStage.end())
        s_boxesOnStage.push_back(box);
}

void TextInput::boxLeft(TextBox* box) {
    std::erase(s_boxesOnStage, box);
}

}  // namespace eng
