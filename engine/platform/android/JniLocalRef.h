// JniLocalRef: owns one JNI local reference and deletes it when the scope ends, so a call into
// Java from a long-lived native frame (the engine's main loop) leaves no references behind.
#pragma once

#include <jni.h>

#include <utility>

namespace engine {

template <typename T>
class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    JniLocalRef(JniLocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    JniLocalRef& operator=(JniLocalRef&&) = delete;
    ~JniLocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }

    T get() const { return ref_; }

private:
    JNIEnv* env_;
    T ref_;
};

}  // namespace engine
