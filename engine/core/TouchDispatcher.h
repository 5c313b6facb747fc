// TouchDispatcher: offers each touch to single-touch handlers by priority. Lower priorities are
// asked first; a later registration goes before earlier ones of the same priority. A claimer
// that swallows hides the touch from everyone after it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/core/Touch.h"

namespace engine {

class TouchDispatcher {
public:
    // Registering a handler again changes its priority and swallowing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    size_t handlerCount() const;

    // Began is offered in order; the rest go to the handlers that claimed that touch id.
    void dispatch(TouchPhase phase, int touchId, Vec2 location);
    // Tells every claimer that its touches are cancelled and forgets them (scene transitions).
    void cancelAll();
    bool hasActiveTouches() const { return !touches_.empty(); }

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* object = nullptr;  // the delegate as a counted object, kept alive while it is called
        int priority = 0;
        bool swallows = false;
        bool removed = false;
        std::vector<int> claimed;  // touch ids this handler claimed
    };
    void insert(Handler handler);
    void deliver(Handler& handler, TouchPhase phase, Touch* touch);
    void applyPending();

    // Only applyPending() changes this list, and never during a dispatch, so a dispatch can walk
    // it by index while handlers register and unregister.
    std::vector<Handler> handlers_;
    std::vector<Handler> pendingAdds_;
    std::map<int, std::unique_ptr<Touch>> touches_;
    int dispatching_ = 0;
};

}  // namespace engine
