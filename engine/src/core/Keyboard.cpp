// Back-key dispatch to the keypad-enabled layers on the stage.
#include "engine/Keyboard.h"

#include <algorithm>

namespace eng {

// Passes the back key to the registered handlers in the order they were added. Handlers are not
// owned, so each must be removed before it is destroyed.
KeyDispatcher& KeyDispatcher::instance() {
    static KeyDispatcher dispatcher;
    return dispatcher;
}

void KeyDispatcher::addHandler(KeypadHandler* handler) {
    // Adding a handler twice has no effect, so one key press calls it once.
    if (handler && !hasHandler(handler)) m_handlers.push_back(handler);
}

void KeyDispatcher::removeHandler(KeypadHandler* handler) {
    std::erase(m_handlers, handler);
}

bool KeyDispatcher::hasHandler(const KeypadHandler* handler) const {
    return std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end();
}

void KeyDispatcher::removeAllHandlers() {
    m_handlers.clear();
}

void KeyDispatcher::dispatchBackKey() {
    // A handler may add or remove handlers while it runs, so the loop works on a copy: one removed
    // meanwhile is skipped, and one added waits for the next press.
    const std::vector<KeypadHandler*> handlers = m_handlers;
    for (KeypadHandler* handler : handlers)
        if (hasHandler(handler)) handler->keyBackClicked();
}

}  // namespace eng
