/*
 * Runs a stored callback from update(), which an instant action reaches on its step; the fraction
 * is ignored and an unset callback is skipped. A clone is built from the stored callback and then
 * given the held target separately, because this form of create() does not set that reference.
 */
#include "engine/actions/ActionCallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const Callback<void()>& callback) {
    return createAutoreleased<CallFunc>(callback);
}

bool CallFunc::init(const Callback<void()>& callback) {
    callback_ = callback;
    return true;
}

void CallFunc::update(float) {
    if (callback_) callback_();
}

CallFunc* CallFunc::clone() const {
    return sharingTarget(create(callback_));
}

CallFuncN* CallFuncN::create(const Callback<void(Node*)>& callback) {
    return createAutoreleased<CallFuncN>(callback);
}

bool CallFuncN::init(const Callback<void(Node*)>& callback) {
    callback_ = callback;
    return true;
}

void CallFuncN::update(float) {
    // The node comes from startWithTarget() and is null again after stop().
    if (callback_) callback_(target_);
}

CallFuncN* CallFuncN::clone() const {
    return sharingTarget(create(callback_));
}

CallFuncND* CallFuncND::create(const Callback<void(Node*, Ref*)>& callback, Ref* data) {
    return createAutoreleased<CallFuncND>(callback, data);
}

bool CallFuncND::init(const Callback<void(Node*, Ref*)>& callback, Ref* data) {
    callback_ = callback;
    data_ = data;
    return true;
}

void CallFuncND::update(float) {
    if (callback_) callback_(target_, data_.get());
}

CallFuncND* CallFuncND::clone() const {
    // The copy refers to the same data object, not a duplicate.
    return sharingTarget(create(callback_, data_.get()));
}

}  // namespace engine
