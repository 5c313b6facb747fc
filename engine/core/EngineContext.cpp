#include "engine/core/EngineContext.h"

#include <cstdlib>

namespace engine {

EngineContext& EngineContext::current() {
    // Never destroyed: kept services outlive every static.
    static EngineContext* context = new EngineContext();
    return *context;
}

size_t EngineContext::nextSlot() {
    static std::atomic<size_t> next{0};
    const size_t slot = next++;
    if (slot >= kSlots) std::abort();  // more service types than slots: raise kSlots
    return slot;
}

void EngineContext::keep(size_t slot, void* object, Destroy destroy, AtExit atExit) {
    made_.push_back(Made{slot, object, destroy, atExit});
    slots_[slot].store(object, std::memory_order_release);
    // Registered when the first service that ends with the program is made, so it ends where a
    // static made then would.
    if (atExit == AtExit::Destroyed && !exitRegistered_) {
        exitRegistered_ = true;
        std::atexit(&EngineContext::endAtExit);
    }
}

void EngineContext::end(size_t slot) {
    for (auto it = made_.begin(); it != made_.end(); ++it) {
        if (it->slot != slot || !it->object) continue;
        const Made made = *it;
        made_.erase(it);
        made.destroy(made.object);
        slots_[slot].store(nullptr, std::memory_order_release);
        return;
    }
}

void EngineContext::reset() {
    // A service ending may use (and so make) another: those end too, until none is left.
    while (!made_.empty()) {
        const Made last = made_.back();
        last.destroy(last.object);
        slots_[last.slot].store(nullptr, std::memory_order_release);
        for (auto it = made_.begin(); it != made_.end(); ++it)
            if (it->object == last.object) {
                made_.erase(it);
                break;
            }
    }
}

void EngineContext::endAtExit() {
    EngineContext& context = current();
    // By index: a service ending may make another, which then lives on (the program is ending).
    for (size_t i = context.made_.size(); i-- > 0;) {
        const Made made = context.made_[i];
        if (made.atExit != AtExit::Destroyed || !made.object) continue;
        made.destroy(made.object);
        context.slots_[made.slot].store(nullptr, std::memory_order_release);
        context.made_[i].object = nullptr;
    }
}

}  // namespace engine
