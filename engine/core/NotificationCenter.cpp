/*
 * Delivers a named post by walking a copy of the observer list, so callbacks may add, remove or
 * post again. Removal flags the shared entry at once, and prune erases flagged entries when no
 * post is running. Counting skips them in between.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    return EngineContext::current().get<NotificationCenter>(EngineContext::AtExit::Kept);
}

void NotificationCenter::addObserver(const std::string& name, const Callback<void(Ref*)>& callback) {
    if (!callback) return;
    observers_.push_back(std::make_shared<Observer>(Observer{name, callback}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& observer : observers_)
        if (observer->name == name && observer->callback.hasTarget(target)) observer->removed = true;
    prune();
}

void NotificationCenter::removeAllObservers(const void* target) {
    for (auto& observer : observers_)
        if (observer->callback.hasTarget(target)) observer->removed = true;
    prune();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(),
                                             [&](const auto& o) { return !o->removed && o->name == name; }));
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Keeps the object alive even if a callback drops the last other reference.
    RefPtr<Ref> keepObject(object);
    // Copies pointers, not entries: a removal made by a callback is seen here, while an observer
    // added meanwhile is not called by this post.
    auto snapshot = observers_;
    ++posting_;
    for (const auto& observer : snapshot)
        if (!observer->removed && observer->name == name) observer->callback(object);
    --posting_;
    prune();
}

void NotificationCenter::prune() {
    // Posts can nest, so erasing waits until the outermost one has finished.
    if (posting_ > 0) return;
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [](const auto& o) { return o->removed; }),
        observers_.end());
}

}  // namespace engine
