// Reference counting and the per-frame release pool.
#include "engine/Ref.h"

#include "engine/Log.h"

namespace eng {

namespace {

std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    ++m_referenceCount;
}

void Ref::release() {
    if (m_referenceCount == 0) {
        // Over-release: the object is already being destroyed; deleting again would corrupt memory.
        logError(LogCategory::Engine, "Ref: release of an object without references ignored");
        return;
    }
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::add(this);
    return this;
}

void ReleasePool::add(Ref* object) {
    if (object) pool().push_back(object);
}

void ReleasePool::drain() {
    // Releasing can run destructors that autorelease again; those wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(pool());
    for (Ref* object : objects) object->release();
}

size_t ReleasePool::pendingCount() {
    return pool().size();
}

}  // namespace eng
