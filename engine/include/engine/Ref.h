// Reference-counted engine objects and the pool of objects released at the end of each frame.
// A new object has a count of 1 and belongs to whoever made it; autorelease() hands that reference to
// the pool, which drops it when the frame ends. Containers (a node's children, arrays) retain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Moves the caller's reference to the current release pool; returns this for chaining.
    Ref* autorelease();
    uint32_t referenceCount() const { return m_referenceCount; }

private:
    uint32_t m_referenceCount = 1;
};

// The pool that autorelease() fills; the frame loop drains it once per frame.
class ReleasePool {
public:
    static void add(Ref* object);
    // Releases every object added since the last drain (objects added while draining wait for the next).
    static void drain();
    static size_t pendingCount();
};

// Owning smart pointer for engine objects kept by plain C++ code (retains on copy, releases on destruction).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~RefPtr() {
        if (m_p) m_p->release();
    }
    RefPtr& operator=(RefPtr o) {
        std::swap(m_p, o.m_p);
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// The engine's member call-back form: a target and one of its member functions taking the sender.
using CallbackFunction = void (Ref::*)(Ref* sender);

struct Callback {
    Ref* target = nullptr;  // not retained: the target owns (directly or not) whatever calls back
    CallbackFunction function = nullptr;

    explicit operator bool() const { return target && function; }
    void operator()(Ref* sender) const {
        if (*this) (target->*function)(sender);
    }
};

template <class T>
Callback makeCallback(T* target, void (T::*function)(Ref*)) {
    return Callback{target, static_cast<CallbackFunction>(function)};
}

// Allocates with `new`, runs init(args...), autoreleases; deletes and returns null when init fails.
template <class T, class... Args>
T* createAndInit(T* object, Args&&... args) {
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
