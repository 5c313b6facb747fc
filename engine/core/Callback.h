// Callback: a (target, member function) pair, or a plain function with no target. One template
// serves menu items, schedules, action call-backs, notification observers and completions, so
// "every call-back of this target" and "this exact call-back" can be told apart.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // `method` may be declared in a base class of T.
    template <typename T, typename M>
    Callback(T* target, R (M::*method)(Args...)) {
        static_assert(std::is_base_of<M, T>::value, "the method must belong to the target's class");
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member function pointer too large");
        if (!target || !method) return;
        target_ = static_cast<const void*>(target);
        std::memcpy(method_.data(), &method, sizeof(method));
        invoke_ = [target, method](Args... args) -> R {
            return (static_cast<M*>(target)->*method)(std::forward<Args>(args)...);
        };
    }

    // A call-back without a target (engine internals and tests).
    template <typename F, typename = std::enable_if_t<std::is_invocable_r<R, F&, Args...>::value &&
                                                      !std::is_same<std::decay_t<F>, Callback>::value>>
    Callback(F function) : invoke_(std::move(function)) {}

    explicit operator bool() const { return static_cast<bool>(invoke_); }
    R operator()(Args... args) const { return invoke_(std::forward<Args>(args)...); }

    const void* target() const { return target_; }
    bool hasTarget(const void* target) const { return target_ != nullptr && target_ == target; }
    // Same target and same member function (plain functions never compare equal).
    bool sameAs(const Callback& other) const {
        return target_ != nullptr && target_ == other.target_ && method_ == other.method_;
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    const void* target_ = nullptr;
    MethodBytes method_{};
    std::function<R(Args...)> invoke_;
};

}  // namespace engine
