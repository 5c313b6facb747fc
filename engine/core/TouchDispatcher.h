// TouchDispatcher: offers each touch to single-touch handlers by priority. Lower priorities are
// asked first; a later registration goes before earlier ones of the same priority. A claimer
// that swallows hides the touch from everyone after it. Registering and unregistering during a
// dispatch take effect after it; only a handler being destroyed leaves at once.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/core/Touch.h"

namespace engine {

class TouchDispatcher {
public:
    // Registering a handler again changes its priority and swallowing; the touches it holds stay
    // its own.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    // For a handler's destructor: it is never called again, even within the current dispatch.
    void forgetDelegate(TouchDelegate* delegate);
    // As it will be once the current dispatch (if any) is over.
    bool isRegistered(const TouchDelegate* delegate) const;
    size_t handlerCount() const;

    // Began is offered in order; the rest go to the handlers that claimed that touch id.
    // `button` counts at Began only: a touch keeps the button it began with.
    void dispatch(TouchPhase phase, int touchId, Vec2 location, TouchButton button = TouchButton::Primary);
    // Tells every claimer that its touches are cancelled and forgets them (scene transitions).
    void cancelAll();
    bool hasActiveTouches() const { return !touches_.empty(); }

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* object = nullptr;  // the delegate as a counted object, kept alive while it is called
        int priority = 0;
        bool swallows = false;
        bool gone = false;         // destroyed: skipped at once, erased after the dispatch
        std::vector<int> claimed;  // touch ids this handler claimed
    };
    // A registration or removal asked for during a dispatch, applied in order after it.
    struct Change {
        TouchDelegate* delegate = nullptr;
        bool add = false;
        int priority = 0;
        bool swallows = false;
    };
    void apply(const Change& change);
    void applyPending();
    std::vector<Handler>::iterator find(const TouchDelegate* delegate);
    static void deliver(Handler& handler, TouchPhase phase, Touch* touch);

    // Changed only outside a dispatch (apply, applyPending, forgetDelegate); during one, handlers
    // are only marked gone, so a dispatch can walk it by index while handlers register and
    // unregister.
    std::vector<Handler> handlers_;
    std::vector<Change> pending_;
    std::map<int, std::unique_ptr<Touch>> touches_;
    int dispatching_ = 0;
};

}  // namespace engine
