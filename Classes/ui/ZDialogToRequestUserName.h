// Asks for the name under which a best time is saved: a single-line text box (at most 15 characters)
// and the buttons "Save" and "Cancel". "Save" hands the name, without the spaces around it, to the save
// call-back; an empty or blank name is refused silently. The text last saved is offered again, as
// typed, in the next name dialog of the same run. The text box is a child of the scene layer, and on
// the stage only while the dialog stands still (between didEnter and willExit).
// Depends on ZAbstractDialog, the engine's TextBox and the image "textfieldBackground.png".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/SettingsStore.h"
#include "engine/TextBox.h"
#include "ui/ZAbstractDialog.h"

namespace eng {
class Menu;
}

// The name handed to the save call-back: an engine object, so that it travels as the call-back's
// argument.
class ZUserName : public eng::Ref {
public:
    explicit ZUserName(std::string text) : m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

class ZDialogToRequestUserName : public ZAbstractDialog, public eng::TextBoxDelegate {
public:
    static constexpr int kMaxNameLength = 15;
    static constexpr const char* kPlaceholder = "Your name";

    // `save` receives a ZUserName; `cancel` the pressed button. Each call-back names its own target.
    static ZDialogToRequestUserName* create(ZAbstractSceneLayer* scene, const eng::Callback& save,
                                            const eng::Callback& cancel) {
        return eng::createAndInit(new ZDialogToRequestUserName(), scene, save, cancel);
    }
    // Stops being the text box's delegate.
    ~ZDialogToRequestUserName() override;

    virtual bool init(ZAbstractSceneLayer* scene, const eng::Callback& save, const eng::Callback& cancel);
    void onEnter() override;
    // Starts editing when the touch lands on the text box; claims every touch.
    bool touchBegan(eng::Touch* touch) override;
    // Puts the text box on the stage.
    void didEnter() override;
    // Takes the text box off the stage.
    void willExit() override;
    // Built again for the new window, keeping what was typed and the editing.
    void layOutAgain() override;

    // The "Save" button's call-back.
    void notifyUserName(eng::Ref* sender = nullptr);
    // For the save call-back: the name is being stored in the background. The buttons go and the
    // editing ends until `write` has finished, then `then` runs (it shows what follows), so nothing is
    // shown as saved before it is, and a second save cannot start.
    void waitForSave(std::shared_ptr<const eng::SettingsStore::BackgroundResult> write,
                     std::function<void()> then);

    void textBoxEditingBegan(eng::TextBox* box) override;
    void textBoxEditingEnded(eng::TextBox* box) override;
    void textBoxTextChanged(eng::TextBox* box, const std::string& text) override;
    void textBoxReturnPressed(eng::TextBox* box) override;

    eng::TextBox* nameEditBox() const { return m_nameEditBox.get(); }
    // `text` without the leading and trailing characters that isspace() takes for spaces.
    static std::string trimmed(const std::string& text);

private:
    ZDialogToRequestUserName() = default;
    void releaseNameEditBox();
    void continueOnceSaved(float dt);

    eng::Callback m_saveCallback;
    eng::Callback m_cancelCallback;
    eng::Menu* m_menu = nullptr;              // child
    eng::RefPtr<eng::TextBox> m_nameEditBox;  // from the first build until the dialog goes
    std::shared_ptr<const eng::SettingsStore::BackgroundResult> m_save;  // the name being stored
    std::function<void()> m_afterSave;
};
