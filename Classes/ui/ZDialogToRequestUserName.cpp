/*
 * Builds the name box and its buttons on each entry, but attaches the box to the dialog's parent
 * only in didEnter and takes it off in willExit, so it never moves with a slide. "Save" trims the
 * text and passes it to the save call-back, which may answer with waitForSave. From then on m_save
 * marks a pending write: it hides the buttons, blocks another save and is polled until the write
 * has finished. A rebuild for a new window carries the typed text and the editing over to the new
 * box.
 */
#include "ui/ZDialogToRequestUserName.h"

#include <cctype>

#include "app/ZAnalytics.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZColors.h"
#include "ui/ZFonts.h"
#include "ui/ZLabels.h"

namespace {

constexpr float kRowDivisor = 12.f;
constexpr float kButtonGap = 40.f;
const eng::Size kTextBoxSize(400, 60);

bool isSpace(char c) {
    // isspace() is undefined for negative values other than EOF, and the bytes of an accented
    // letter in UTF-8 are negative where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

ZDialogToRequestUserName::~ZDialogToRequestUserName() {
    releaseNameEditBox();
}

bool ZDialogToRequestUserName::init(ZAbstractSceneLayer* scene, const eng::Callback& save,
                                    const eng::Callback& cancel) {
    if (!ZAbstractDialog::init(scene)) {
        return false;
    }
    m_saveCallback = save;
    m_cancelCallback = cancel;
    return true;
}

void ZDialogToRequestUserName::releaseNameEditBox() {
    if (m_nameEditBox) {
        // The box can outlive this reference, held by its parent or by layOutAgain, so it must
        // forget the dialog before the dialog lets go of it.
        m_nameEditBox->setDelegate(nullptr);
        m_nameEditBox = eng::RefPtr<eng::TextBox>();
    }
}

void ZDialogToRequestUserName::onEnter() {
    ZAbstractDialog::onEnter();
    const float r = height() / kRowDivisor;
    // The dialog can be entered more than once; the box of an earlier build must stop reporting
    // here before a new one takes its place.
    releaseNameEditBox();
    eng::TextBox* box = eng::TextBox::create(kTextBoxSize, "textfieldBackground.png");
    m_nameEditBox = box;
    box->setPosition(width() / 2, height() - 4 * r);
    box->setFont(ZFonts::messageFontName(), float(int(ZFonts::smallMessageFontSize())));
    box->setFontColor(ZColors::GREY3);
    box->setPlaceholder(kPlaceholder);
    box->setMaxLength(kMaxNameLength);
    box->setInputMode(eng::TextBox::InputMode::SingleLine);
    box->setCapitalisation(eng::TextBox::Capitalisation::Sentences);
    box->setReturnKey(eng::TextBox::ReturnKey::Done);
    const std::string& lastUserName = scene()->session().lastUserName;
    if (!lastUserName.empty()) {
        box->setText(lastUserName);
    }
    box->setDelegate(this);

    m_menu = eng::Menu::create({
        eng::MenuItemLabel::create(ZLabels::buttonLabel("Save"),
                                   eng::makeCallback(this, &ZDialogToRequestUserName::notifyUserName)),
        eng::MenuItemLabel::create(ZLabels::buttonLabel("Cancel"), m_cancelCallback),
    });
    m_menu->alignItemsHorizontallyWithPadding(kButtonGap);
    m_menu->setPosition(width() / 2, 6 * r);
    m_menu->setVisible(!m_save);  // built again while a save is stored: the buttons stay away
    addChild(m_menu);
}

bool ZDialogToRequestUserName::touchBegan(eng::Touch* touch) {
    eng::TextBox* box = m_nameEditBox.get();
    // The touch is converted to the space of the box's parent, since boundingBox() is given in
    // that space and the box isn't a child of this dialog. Testing isRunning() first skips a box
    // that is off the stage and has no parent to ask.
    if (box && box->isRunning() &&
        box->boundingBox().containsPoint(box->getParent()->convertToNodeSpace(touch->location()))) {
        box->beginEditing();
    }
    return true;
}

void ZDialogToRequestUserName::didEnter() {
    ZAbstractDialog::didEnter();
    // The check for a parent keeps a box that is already attached, as after layOutAgain, from
    // being added a second time.
    if (m_nameEditBox && !m_nameEditBox->getParent() && getParent()) {
        getParent()->addChild(m_nameEditBox.get());
    }
}

void ZDialogToRequestUserName::willExit() {
    if (m_nameEditBox) {
        m_nameEditBox->removeFromParent(true);  // ends the editing, which the delegate still hears
        m_nameEditBox->setDelegate(nullptr);
    }
    ZAbstractDialog::willExit();
}

// Narrows [begin, end) from both sides: for "  Ann Lee " begin goes from 0 to 2 and end from 10 to
// 9, which leaves the 7 characters "Ann Lee". In a blank text begin reaches end, and the result is
// empty.
std::string ZDialogToRequestUserName::trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

void ZDialogToRequestUserName::notifyUserName(eng::Ref*) {
    // While a slide runs the best results could not be shown, and a second save would list it twice.
    if (!m_nameEditBox || scene()->isSliding() || m_save) {
        return;
    }
    const std::string text = m_nameEditBox->getText();
    const std::string name = trimmed(text);
    if (name.empty()) {
        return;
    }
    // The untrimmed text is kept, and only after the check above, so a blank entry doesn't wipe
    // out the name offered next time.
    scene()->session().lastUserName = text;
    ZAnalytics::logEvent("score registration", nullptr);
    auto* userName = new ZUserName(name);
    userName->autorelease();
    m_saveCallback(userName);
}

void ZDialogToRequestUserName::waitForSave(std::shared_ptr<const eng::SettingsStore::BackgroundResult> write,
                                           std::function<void()> then) {
    m_save = std::move(write);
    m_afterSave = std::move(then);
    if (m_menu) m_menu->setVisible(false);
    if (m_nameEditBox) m_nameEditBox->endEditing();
    // A write that has already finished is dealt with at once. That call empties m_save, so the
    // line below schedules polling only for a write still under way.
    continueOnceSaved(0.f);
    if (m_save) schedule(&ZDialogToRequestUserName::continueOnceSaved);
}

void ZDialogToRequestUserName::continueOnceSaved(float) {
    if (!m_save || !m_save->finished()) {
        return;
    }
    unschedule(&ZDialogToRequestUserName::continueOnceSaved);
    m_save.reset();
    // The function is moved out of the member before it runs, so it is called once and stays
    // intact even if it leads to another waitForSave.
    if (m_afterSave) std::exchange(m_afterSave, nullptr)();
}

void ZDialogToRequestUserName::textBoxEditingBegan(eng::TextBox* box) {
    eng::logDebug(eng::LogCategory::Game, "editBox %p DidBegin !", static_cast<void*>(box));
}

void ZDialogToRequestUserName::textBoxEditingEnded(eng::TextBox* box) {
    eng::logDebug(eng::LogCategory::Game, "editBox %p DidEnd !", static_cast<void*>(box));
}

void ZDialogToRequestUserName::textBoxTextChanged(eng::TextBox* box, const std::string& text) {
    eng::logDebug(eng::LogCategory::Game, "editBox %p TextChanged, text: %s ", static_cast<void*>(box),
                  text.c_str());
}

void ZDialogToRequestUserName::textBoxReturnPressed(eng::TextBox* box) {
    eng::logDebug(eng::LogCategory::Game, "editBox %p was returned !", static_cast<void*>(box));
}

void ZDialogToRequestUserName::layOutAgain() {
    // Holds the old box through the rebuild, in which onEnter drops the member's reference. Its
    // text and editing state are read before it leaves its parent, because leaving ends the
    // editing.
    const eng::RefPtr<eng::TextBox> previous = m_nameEditBox;
    const bool shown = previous && previous->getParent();
    const std::string typed = previous ? previous->getText() : std::string();
    const bool editing = previous && previous->isEditing();
    if (shown) {
        previous->removeFromParent(true);
    }
    ZAbstractDialog::layOutAgain();
    if (!m_nameEditBox) {
        return;
    }
    // A new box starts with the name last saved; the typed text replaces it, even when the player
    // had cleared the box.
    m_nameEditBox->setText(typed);
    // Only a box that was on the stage goes back at once; during a slide it is left for didEnter
    // to attach.
    if (shown && getParent()) {
        getParent()->addChild(m_nameEditBox.get());
        if (editing) {
            m_nameEditBox->beginEditing();  // a phone turned while typing keeps its keyboard
        }
    }
}
