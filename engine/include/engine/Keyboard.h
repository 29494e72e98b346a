// The device keys the game reacts to: the back key (Escape on the desktop, the phone's back button).
// Keypad-enabled layers on the stage register themselves; the hosts call dispatchBackKey().
#pragma once

#include <vector>

namespace eng {

class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    virtual void keyBackClicked() = 0;
};

class KeyDispatcher {
public:
    static KeyDispatcher& instance();
    // The handler is not owned; it must remove itself before it dies. Adding twice keeps one entry.
    void addHandler(KeypadHandler* handler);
    void removeHandler(KeypadHandler* handler);
    bool hasHandler(const KeypadHandler* handler) const;
    void removeAllHandlers();
    // Tells every registered handler, in order of registration; handlers may come and go meanwhile.
    void dispatchBackKey();

private:
    KeyDispatcher() = default;
    std::vector<KeypadHandler*> m_handlers;
};

}  // namespace eng
