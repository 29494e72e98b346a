// Targeted touch dispatch by priority, with claiming and swallowing.
#include <algorithm>

#include "engine/Touch.h"

namespace eng {

// One registration. Entries live behind unique_ptr, so pointers to them survive sorting and growth
// of m_handlers. The handler itself is not retained and must be removed before it is destroyed.
struct TouchDispatcher::Entry {
    TouchHandler* handler;
    int priority;
    bool swallows;
    uint64_t registration;
    bool removed;
};

// A finger that is down, with the handlers that claimed it; only these hear its later moves and
// its end.
struct TouchDispatcher::ActiveTouch {
    Touch* touch;  // retained
    std::vector<TouchHandler*> claimants;
};

TouchDispatcher& TouchDispatcher::instance() {
    static TouchDispatcher dispatcher;
    return dispatcher;
}

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    for (const auto& active : m_active) active->touch->release();
}

// Skips removed entries, so a handler that leaves and registers again during a dispatch gets a new
// entry.
TouchDispatcher::Entry* TouchDispatcher::find(const TouchHandler* handler) const {
    for (const auto& entry : m_handlers)
        if (!entry->removed && entry->handler == handler) return entry.get();
    return nullptr;
}

TouchDispatcher::ActiveTouch* TouchDispatcher::findActive(int id) const {
    for (const auto& active : m_active)
        if (active->touch->id() == id) return active.get();
    return nullptr;
}

// Lower priority numbers are asked first: -1 comes before 0, and equal priorities go by
// registration.
void TouchDispatcher::sortHandlers() {
    std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->registration < b->registration;
    });
}

// touchBegan holds raw Entry pointers, so entries are only flagged while a dispatch runs and
// erased once the outermost one has finished.
void TouchDispatcher::compactHandlers() {
    if (m_dispatchDepth > 0) return;
    std::erase_if(m_handlers, [](const auto& entry) { return entry->removed; });
}

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    // Registering again updates the entry in place and keeps its original rank among equal
    // priorities.
    if (Entry* existing = find(handler)) {
        existing->priority = priority;
        existing->swallows = swallowsTouches;
    } else {
        m_handlers.push_back(
            std::make_unique<Entry>(Entry{handler, priority, swallowsTouches, ++m_registrations, false}));
    }
    sortHandlers();
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    Entry* entry = find(handler);
    if (!entry) return;
    entry->removed = true;
    // A handler that goes away hears nothing more of the touches it claimed.
    for (const auto& active : m_active) std::erase(active->claimants, handler);
    compactHandlers();
}

void TouchDispatcher::removeAllHandlers() {
    for (const auto& entry : m_handlers) entry->removed = true;
    // The touches stay active without claimants, so a later end still finds and closes its record.
    for (const auto& active : m_active) active->claimants.clear();
    compactHandlers();
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    if (Entry* entry = find(handler)) {
        entry->priority = priority;
        sortHandlers();
    }
}

bool TouchDispatcher::hasHandler(TouchHandler* handler) const {
    return find(handler) != nullptr;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    // A second begin for a finger still down means its end was lost: close the old touch first.
    if (findActive(id)) touchCancelled(id, location);
    // The new Touch's initial reference belongs to the record, and deliver releases it on end or
    // cancel.
    auto active = std::make_unique<ActiveTouch>(ActiveTouch{new Touch(id, location), {}});
    Touch* touch = active->touch;
    ActiveTouch* record = active.get();
    m_active.push_back(std::move(active));

    // Walk a copy: handlers may register, leave or change priority while being asked.
    std::vector<Entry*> order;
    for (const auto& entry : m_handlers) order.push_back(entry.get());
    // A handler may end this touch from inside touchBegan, dropping the record's reference, so the
    // walk holds its own.
    touch->retain();
    ++m_dispatchDepth;
    for (Entry* entry : order) {
        // An earlier handler in this walk may have removed this one.
        if (entry->removed) continue;
        if (!entry->handler->touchBegan(touch)) continue;
        // The claimant may have removed itself (or ended this touch) inside touchBegan.
        if (!entry->removed && findActive(id) == record) record->claimants.push_back(entry->handler);
        // Reached only after a claim: a swallowing handler that declines still lets the next one
        // be asked.
        if (entry->swallows) break;
    }
    // The depth must drop before compactHandlers, which does nothing while a dispatch is counted.
    --m_dispatchDepth;
    touch->release();
    compactHandlers();
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    deliver(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, Vec2 location) {
    deliver(id, location, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    deliver(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    // Cancelling erases the front record, so the loop reads the front afresh instead of iterating
    // over a list that handlers may also change.
    while (!m_active.empty()) {
        const Touch* touch = m_active.front()->touch;
        touchCancelled(touch->id(), touch->location());
    }
}

// Moves, ends and cancels share this path; an unknown id is ignored.
void TouchDispatcher::deliver(int id, Vec2 location, Phase phase) {
    ActiveTouch* active = findActive(id);
    if (!active) return;
    Touch* touch = active->touch;
    // Keeps the touch alive for the handlers after the record's reference is released below.
    touch->retain();
    touch->moveTo(location);
    // Copied because the record may be erased, here or by a handler, before the loop is done.
    const std::vector<TouchHandler*> claimants = active->claimants;
    if (phase != Phase::Moved) {
        // The finger is gone: forget it before the handlers run, so that they may start a new one.
        touch->release();
        // From here on active dangles; only touch and the copied claimants may be used.
        std::erase_if(m_active, [active](const auto& a) { return a.get() == active; });
    }
    ++m_dispatchDepth;
    for (TouchHandler* handler : claimants) {
        // The copy can still name a handler that an earlier one has just removed, so registration
        // is checked again before each call.
        if (!find(handler)) continue;
        switch (phase) {
            case Phase::Moved:
                handler->touchMoved(touch);
                break;
            case Phase::Ended:
                handler->touchEnded(touch);
                break;
            case Phase::Cancelled:
                handler->touchCancelled(touch);
                break;
        }
    }
    --m_dispatchDepth;
    touch->release();
    compactHandlers();
}

}  // namespace eng
