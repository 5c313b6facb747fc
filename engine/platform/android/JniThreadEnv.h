// JniThreadEnv: the calling thread's JNI environment for one call into Java. A thread the VM
// already knows (the engine's main thread) just gets its environment; a thread it does not know is
// attached for the scope and detached again when the scope ends.
#pragma once

#include <jni.h>

namespace engine {

class JniThreadEnv {
public:
    explicit JniThreadEnv(JavaVM* vm);
    ~JniThreadEnv();
    JniThreadEnv(const JniThreadEnv&) = delete;
    JniThreadEnv& operator=(const JniThreadEnv&) = delete;

    // nullptr when there is no VM or the thread could not be attached.
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

}  // namespace engine
