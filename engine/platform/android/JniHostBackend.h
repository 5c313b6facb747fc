// JniHostBackend: the host application's static Java methods, reached through JNI. It keeps the
// Java VM handed over when the library was loaded; every lookup and call takes the calling thread's
// environment (see JniThreadEnv), finds the class and method again, and releases every local
// reference it made. Texts cross as modified UTF-8; a Java exception from a failed lookup or from
// the method itself is cleared, so the next JNI call is safe.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/host/HostBackend.h"

namespace engine {

class JniHostBackend : public HostBackend {
public:
    explicit JniHostBackend(JavaVM* vm) : vm_(vm) {}

    // A class the host handed over itself, kept (as a global reference) until the process ends:
    // calls for `classPath` go to it instead of a lookup by name, which works on any thread. A
    // second registration under the same path replaces the first.
    static void registerClass(JNIEnv* env, const std::string& classPath, jclass cls);
    // Calls for `classPath` go only to a class registered for it, never to one looked up by name:
    // until the host registers one, they are skipped.
    static void requireRegistration(const std::string& classPath);

    // Signatures may use boolean, int and java.lang.String parameters and return void, boolean,
    // int or a String; a class path may be written with '/' or '.'.
    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& signature) override;
    // A null Java string comes back as HostValue::nullString(); a method that throws answers HostValue().
    HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                         const std::vector<HostValue>& args) override;

private:
    JavaVM* vm_;
};

}  // namespace engine
