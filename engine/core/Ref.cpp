#include "engine/core/Ref.h"

#include <cassert>

#include "engine/core/EngineContext.h"

namespace engine {

void Ref::retain() {
    assert(references_ > 0);
    ++references_;
}

void Ref::release() {
    assert(references_ > 0);
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

ReleasePool& ReleasePool::shared() {
    // Kept at exit, like the director: objects still pooled then stay reachable.
    return EngineContext::current().get<ReleasePool>(EngineContext::AtExit::Kept);
}

void ReleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease again: keep draining until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
