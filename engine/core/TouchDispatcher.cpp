/*
 * Keeps handlers_ sorted by priority and walks it for each phase of a known touch. A Began makes a
 * Touch in touches_ and offers it down the list; a handler that accepts gets the id in its claimed
 * list, and later phases reach only handlers holding that id. While dispatching_ is above zero,
 * additions and removals wait in pending_ and destroyed handlers are only marked gone, so the list
 * keeps its size during the walk. The outermost dispatch then settles both through applyPending.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"

namespace engine {

TouchDelegate::~TouchDelegate() {
    Director::shared().getTouchDispatcher().forgetDelegate(this);
}

// ---- registering ----

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    Change change{delegate, true, priority, swallowsTouches};
    if (dispatching_ > 0) {
        pending_.push_back(change);
    } else {
        apply(change);
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    Change change{delegate, false, 0, false};
    if (dispatching_ > 0) {
        pending_.push_back(change);
    } else {
        apply(change);
    }
}

void TouchDispatcher::forgetDelegate(TouchDelegate* delegate) {
    // A queued registration left here would put a dangling pointer into the list once the dispatch
    // ends.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Change& c) { return c.delegate == delegate; }),
                   pending_.end());
    auto handler = find(delegate);
    if (handler == handlers_.end()) return;
    if (dispatching_ > 0) {
        handler->gone = true;
    } else {
        handlers_.erase(handler);
    }
}

std::vector<TouchDispatcher::Handler>::iterator TouchDispatcher::find(const TouchDelegate* delegate) {
    // Entries marked gone do not match, so a new delegate allocated at a destroyed one's address
    // is not taken for it.
    return std::find_if(handlers_.begin(), handlers_.end(),
                        [&](const Handler& h) { return h.delegate == delegate && !h.gone; });
}

void TouchDispatcher::apply(const Change& change) {
    auto existing = find(change.delegate);
    std::vector<int> claimed;
    if (existing != handlers_.end()) {
        // Claims move to the new entry, so a handler that changes its priority while a finger is
        // down still gets that touch's Moved and Ended.
        claimed = std::move(existing->claimed);
        handlers_.erase(existing);
    }
    if (!change.add) return;
    Handler handler;
    handler.delegate = change.delegate;
    handler.object = dynamic_cast<Ref*>(change.delegate);
    handler.priority = change.priority;
    handler.swallows = change.swallows;
    handler.claimed = std::move(claimed);
    // Before the first handler of the same or a higher priority: later registrations go first.
    auto at = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const Handler& h) { return h.priority >= handler.priority; });
    // With priorities 0, 5, 5 a new 5 goes in at index 1, ahead of both fives; a new 9 finds no
    // match and goes to the end.
    handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::applyPending() {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.gone; }),
        handlers_.end());
    std::vector<Change> changes;
    changes.swap(pending_);
    for (const Change& change : changes) apply(change);
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    bool registered = std::any_of(handlers_.begin(), handlers_.end(),
                                  [&](const Handler& h) { return h.delegate == delegate && !h.gone; });
    // The queue is read in order, so the last change asked for this delegate decides.
    for (const Change& change : pending_)
        if (change.delegate == delegate) registered = change.add;
    return registered;
}

size_t TouchDispatcher::handlerCount() const {
    return static_cast<size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.gone; }));
}

// ---- dispatching ----

void TouchDispatcher::deliver(Handler& handler, TouchPhase phase, Touch* touch) {
    switch (phase) {
        case TouchPhase::Began:
            break;
        case TouchPhase::Moved:
            handler.delegate->onTouchMoved(touch);
            break;
        case TouchPhase::Ended:
            handler.delegate->onTouchEnded(touch);
            break;
        case TouchPhase::Cancelled:
            handler.delegate->onTouchCancelled(touch);
            break;
    }
}

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, Vec2 location, TouchButton button) {
    if (phase == TouchPhase::Began) {
        // An id that begins again while still down has its old touch cancelled first, so the
        // earlier claimers hear of it before a new Touch takes its place.
        if (touches_.count(touchId)) dispatch(TouchPhase::Cancelled, touchId, location);
        touches_[touchId] = std::make_unique<Touch>(touchId, location, button);
    } else {
        auto it = touches_.find(touchId);
        // Phases of an unknown id are dropped, such as the Ended of a finger whose touch cancelAll
        // has already cancelled.
        if (it == touches_.end()) return;
        it->second->moveTo(location);
    }
    Touch* touch = touches_[touchId].get();

    // A count rather than a flag: a call-back can dispatch again, and only the outermost level may
    // reshape the list.
    ++dispatching_;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        Handler& handler = handlers_[i];
        if (handler.gone) continue;
        if (phase != TouchPhase::Began) {
            auto& claimed = handler.claimed;
            auto mine = std::find(claimed.begin(), claimed.end(), touchId);
            if (mine == claimed.end()) continue;
            // The claim goes before the call-back, so a dispatch nested inside it cannot deliver a
            // second end of this touch.
            if (phase != TouchPhase::Moved) claimed.erase(mine);
        }
        // The handler's node may lose its last owner inside its own call-back.
        RefPtr<Ref> keepAlive(handler.object);
        if (phase != TouchPhase::Began) {
            deliver(handler, phase, touch);
        } else if (handler.delegate->onTouchBegan(touch)) {
            // A handler destroyed during its call is marked gone but its entry stays until the
            // walk ends, so it can still be read here.
            if (!handler.gone) handler.claimed.push_back(touchId);
            if (handler.swallows) break;
        }
    }
    --dispatching_;

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(touchId);
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::cancelAll() {
    // The ids are copied first because dispatch erases each cancelled touch from the map, which
    // would break a loop running over it.
    std::vector<int> ids;
    for (const auto& [id, touch] : touches_) ids.push_back(id);
    for (int id : ids) dispatch(TouchPhase::Cancelled, id, touches_[id]->getLocation());
}

}  // namespace engine
