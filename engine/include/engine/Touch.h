// Targeted touch dispatch. Handlers are served by priority (lower first; equal priorities in order of
// registration). The handler whose touchBegan returns true claims the touch and alone receives its
// moves and its end; a swallowing claimant hides the touch from every handler after it.
// Menus register at kMenuTouchPriority, more urgent than dialogs at -100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

constexpr int kMenuTouchPriority = -128;

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    int id() const { return m_id; }
    // Scene (design) coordinates, origin at the lower-left corner.
    Vec2 location() const { return m_location; }
    Vec2 previousLocation() const { return m_previous; }
    Vec2 startLocation() const { return m_start; }
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location, m_previous, m_start;
};

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    // Return true to claim the touch.
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch* touch) { touchEnded(touch); }
};

class TouchDispatcher {
public:
    static TouchDispatcher& instance();
    // The handler is not owned; it must remove itself before it dies. Adding a handler again replaces
    // its priority and swallowing.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    // Takes effect from the next touch that begins.
    void setPriority(TouchHandler* handler, int priority);
    bool hasHandler(TouchHandler* handler) const;

    // Entry points for the hosts: one finger id per call, locations in scene coordinates.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);

    // Cancels every finger still down (its claimants hear touchCancelled), e.g. when the app leaves
    // the screen.
    void cancelAllTouches();
    // Fingers currently down (begun and not yet ended or cancelled).
    size_t activeTouchCount() const { return m_active.size(); }

private:
    struct Entry;
    struct ActiveTouch;
    TouchDispatcher();
    ~TouchDispatcher();
    Entry* find(const TouchHandler* handler) const;
    ActiveTouch* findActive(int id) const;
    void sortHandlers();
    void compactHandlers();
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Vec2 location, Phase phase);

    std::vector<std::unique_ptr<Entry>> m_handlers;  // by priority, then registration
    std::vector<std::unique_ptr<ActiveTouch>> m_active;
    uint64_t m_registrations = 0;
    int m_dispatchDepth = 0;
};

}  // namespace eng
