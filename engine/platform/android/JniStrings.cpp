/*
 * Passes texts through the modified UTF-8 that JNI's string functions use, and clears the
 * exception a failed call leaves.
 */
#include "engine/platform/android/JniStrings.h"

#include "engine/platform/android/ModifiedUtf8.h"

namespace engine {

jstring newJavaString(JNIEnv* env, const std::string& text) {
    jstring result = env->NewStringUTF(toModifiedUtf8(text).c_str());
    if (!result) env->ExceptionClear();
    return result;
}

std::string readJavaString(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::string();
    }
    // Copied before the release, after which `chars` is no longer valid.
    std::string copy = fromModifiedUtf8(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace engine
