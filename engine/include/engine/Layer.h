// A full-window node that can take touches and the back key. Its content size is the window size; it
// is placed by its lower-left corner. While it is on the stage, enabling touches registers it with the
// touch dispatcher (registerWithTouchDispatcher(): priority 0, swallowing, unless overridden) and
// enabling the keypad registers it for the back key; leaving the stage unregisters both.
#pragma once

#include "engine/Keyboard.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace eng {

class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    static Layer* create();
    Layer();
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Registers this layer as a targeted handler; override to choose the priority and swallowing.
    virtual void registerWithTouchDispatcher();

    // Claims nothing by default; layers that take touches override it.
    bool touchBegan(Touch* touch) override;

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    void keyBackClicked() override;

    // Kept as state only: no host delivers accelerometer data.
    void setAccelerometerEnabled(bool enabled) { m_accelerometerEnabled = enabled; }
    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_accelerometerEnabled = false;
};

}  // namespace eng
