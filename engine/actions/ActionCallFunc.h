// The call-back actions, instant parts of a sequence: CallFunc calls with no argument, CallFuncN
// with the node running it, CallFuncND with that node and a data object the action retains.
// Built from a (target, member function) pair they also retain a reference-counted target until
// the action is gone, so a call-back never reaches a destroyed object. Plain functions work too.
#pragma once

#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/core/Callback.h"

namespace engine {

// What the three have in common: the reference that keeps the call-back's target alive.
class CallbackAction : public ActionInstant {
protected:
    template <typename A, typename T>
    static A* holding(A* action, T* target) {
        if constexpr (std::is_base_of<Ref, T>::value) {
            if (action) action->heldTarget_ = target;
        }
        return action;
    }
    // Copies the held target onto a clone.
    template <typename A>
    A* sharingTarget(A* copy) const {
        if (copy) copy->heldTarget_ = heldTarget_;
        return copy;
    }

private:
    RefPtr<Ref> heldTarget_;
};

class CallFunc : public CallbackAction {
public:
    static CallFunc* create(const Callback<void()>& callback);
    template <typename T, typename M>
    static CallFunc* create(T* target, void (M::*method)()) {
        return holding(create(Callback<void()>(target, method)), target);
    }
    bool init(const Callback<void()>& callback);
    void update(float t) override;
    CallFunc* clone() const override;

private:
    Callback<void()> callback_;
};

class CallFuncN : public CallbackAction {
public:
    static CallFuncN* create(const Callback<void(Node*)>& callback);
    template <typename T, typename M>
    static CallFuncN* create(T* target, void (M::*method)(Node*)) {
        return holding(create(Callback<void(Node*)>(target, method)), target);
    }
    bool init(const Callback<void(Node*)>& callback);
    void update(float t) override;
    CallFuncN* clone() const override;

private:
    Callback<void(Node*)> callback_;
};

class CallFuncND : public CallbackAction {
public:
    static CallFuncND* create(const Callback<void(Node*, Ref*)>& callback, Ref* data);
    template <typename T, typename M>
    static CallFuncND* create(T* target, void (M::*method)(Node*, Ref*), Ref* data) {
        return holding(create(Callback<void(Node*, Ref*)>(target, method), data), target);
    }
    bool init(const Callback<void(Node*, Ref*)>& callback, Ref* data);
    void update(float t) override;
    CallFuncND* clone() const override;

private:
    Callback<void(Node*, Ref*)> callback_;
    RefPtr<Ref> data_;
};

}  // namespace engine
