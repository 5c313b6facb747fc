#include "engine/platform/android/JniThreadEnv.h"

namespace engine {
namespace {

// Android's jni.h declares AttachCurrentThread with JNIEnv**, the JDK's with void**; this
// argument converts to whichever the header asks for.
class EnvSlot {
public:
    explicit EnvSlot(JNIEnv** env) : env_(env) {}
    operator JNIEnv**() const { return env_; }
    operator void**() const { return reinterpret_cast<void**>(env_); }

private:
    JNIEnv** env_;
};

}  // namespace

JniThreadEnv::JniThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) return;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        attachedHere_ = vm_->AttachCurrentThread(EnvSlot(&env_), nullptr) == JNI_OK;
    }
    if (state != JNI_OK && !attachedHere_) env_ = nullptr;
}

JniThreadEnv::~JniThreadEnv() {
    if (attachedHere_) vm_->DetachCurrentThread();
}

}  // namespace engine
