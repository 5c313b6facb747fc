#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"

namespace engine {

TouchDelegate::~TouchDelegate() { Director::shared().getTouchDispatcher().removeDelegate(this); }

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    removeDelegate(delegate);
    Handler handler;
    handler.delegate = delegate;
    handler.object = dynamic_cast<Ref*>(delegate);
    handler.priority = priority;
    handler.swallows = swallowsTouches;
    if (dispatching_ > 0) {
        pendingAdds_.push_back(std::move(handler));
    } else {
        insert(std::move(handler));
    }
}

void TouchDispatcher::insert(Handler handler) {
    // Before the first handler of the same or a higher priority: later registrations go first.
    auto at = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const Handler& h) { return h.priority >= handler.priority; });
    handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto* list : {&handlers_, &pendingAdds_})
        for (auto& handler : *list)
            if (handler.delegate == delegate) handler.removed = true;
    if (dispatching_ == 0) applyPending();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    for (const auto* list : {&handlers_, &pendingAdds_})
        for (const auto& handler : *list)
            if (handler.delegate == delegate && !handler.removed) return true;
    return false;
}

size_t TouchDispatcher::handlerCount() const {
    return static_cast<size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.removed; }));
}

void TouchDispatcher::applyPending() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.removed; }),
                    handlers_.end());
    std::vector<Handler> adds;
    adds.swap(pendingAdds_);
    for (auto& handler : adds)
        if (!handler.removed) insert(std::move(handler));
}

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

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, Vec2 location) {
    if (phase == TouchPhase::Began) {
        if (touches_.count(touchId)) dispatch(TouchPhase::Cancelled, touchId, location);
        touches_[touchId] = std::make_unique<Touch>(touchId, location);
    } else {
        auto it = touches_.find(touchId);
        if (it == touches_.end()) return;
        it->second->moveTo(location);
    }
    Touch* touch = touches_[touchId].get();

    ++dispatching_;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        Handler& handler = handlers_[i];
        if (handler.removed) continue;
        if (phase != TouchPhase::Began) {
            auto& claimed = handler.claimed;
            auto mine = std::find(claimed.begin(), claimed.end(), touchId);
            if (mine == claimed.end()) continue;
            if (phase != TouchPhase::Moved) claimed.erase(mine);
        }
        // The handler's node may lose its last owner inside its own call-back.
        RefPtr<Ref> keepAlive(handler.object);
        if (phase != TouchPhase::Began) {
            deliver(handler, phase, touch);
        } else if (handler.delegate->onTouchBegan(touch)) {
            if (!handler.removed) handler.claimed.push_back(touchId);
            if (handler.swallows) break;
        }
    }
    --dispatching_;

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(touchId);
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::cancelAll() {
    std::vector<int> ids;
    for (const auto& [id, touch] : touches_) ids.push_back(id);
    for (int id : ids) dispatch(TouchPhase::Cancelled, id, touches_[id]->getLocation());
}

}  // namespace engine
