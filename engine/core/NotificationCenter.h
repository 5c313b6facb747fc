// NotificationCenter: named posts with an object. Every observer of the name runs, in
// registration order; observers removed during a post are not called afterwards in it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

class Ref;

class NotificationCenter {
public:
    static NotificationCenter& shared();

    // The call-back's target identifies the observer for removal.
    void addObserver(const std::string& name, const Callback<void(Ref*)>& callback);
    template <typename T, typename M>
    void addObserver(T* target, void (M::*method)(Ref*), const std::string& name) {
        addObserver(name, Callback<void(Ref*)>(target, method));
    }
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    size_t observerCount(const std::string& name) const;

    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        std::string name;
        Callback<void(Ref*)> callback;
        bool removed = false;
    };
    void prune();

    std::vector<std::shared_ptr<Observer>> observers_;
    int posting_ = 0;
};

}  // namespace engine
