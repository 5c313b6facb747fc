// EngineContext: the services one running game shares (the director, the caches, the file and
// key-value stores, audio, the HTTP client, and the game's own shared instances), each made on
// first use. reset() ends them all, the newest first, so the next use starts as in a fresh
// process: a test binary runs it between its tests. Without a reset each service lives as it
// would as a static: until the program's end, or for ever (kept) where objects released while
// the program ends still need it.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class EngineContext {
public:
    enum class AtExit { Destroyed, Kept };

    static EngineContext& current();

    // The context's one T, made by `make` (returning a new T) on first use.
    template <typename T, typename Make>
    T& get(Make make, AtExit atExit = AtExit::Destroyed) {
        const size_t slot = slotOf<T>();
        if (void* made = slots_[slot].load(std::memory_order_acquire)) return *static_cast<T*>(made);
        std::lock_guard<std::recursive_mutex> lock(making_);
        if (void* made = slots_[slot].load(std::memory_order_acquire)) return *static_cast<T*>(made);
        T* made = make();
        keep(slot, made, [](void* object) { delete static_cast<T*>(object); }, atExit);
        return *made;
    }
    template <typename T>
    T& get(AtExit atExit = AtExit::Destroyed) {
        return get<T>([] { return new T(); }, atExit);
    }

    // The T made so far, or nullptr.
    template <typename T>
    T* find() const {
        return static_cast<T*>(slots_[slotOf<T>()].load(std::memory_order_acquire));
    }
    // Ends the T made so far, if any; the next get makes another.
    template <typename T>
    void end() {
        end(slotOf<T>());
    }

    // Ends every service, the newest first (on the main thread, with no other thread using them).
    void reset();

private:
    using Destroy = void (*)(void*);
    struct Made {
        size_t slot;
        void* object;
        Destroy destroy;
        AtExit atExit;
    };
    static constexpr size_t kSlots = 48;

    EngineContext() = default;
    template <typename T>
    static size_t slotOf() {
        static const size_t slot = nextSlot();
        return slot;
    }
    static size_t nextSlot();
    void end(size_t slot);
    void keep(size_t slot, void* object, Destroy destroy, AtExit atExit);
    // At the program's end: the services that are not kept, the newest first.
    static void endAtExit();

    std::atomic<void*> slots_[kSlots] = {};
    std::vector<Made> made_;  // in the order they were made
    std::recursive_mutex making_;
    bool exitRegistered_ = false;
};

}  // namespace engine
