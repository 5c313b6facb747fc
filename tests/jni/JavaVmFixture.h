// JavaVmFixture: a real Java VM in the test process running the Java test host (tests/jni/java),
// with the bridge library loaded into it as an Android host would load it. The VM is created once
// per process (a VM cannot be created twice) with -Xcheck:jni. JNI functions that make local
// references or borrow string characters are wrapped, so a test can check that bridge code gives
// back everything it took.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class JavaVmFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // Forgets the host's recorded calls and captures the log.
    void SetUp() override;
    void TearDown() override;

    static JavaVM* vm();
    // The main thread's environment (it created the VM, so it stays attached).
    static JNIEnv* env();

    // The host's calls since the last take, one line each: the method, then the arguments (texts
    // quoted, non-ASCII as \uXXXX escapes of UTF-16).
    std::vector<std::string> takeCalls();
    // The name of the Java thread that made the host's last call.
    std::string lastThread();

    // Calls a static void Java method of the test host.
    void callStatic(const char* classPath, const char* name, const char* signature, ...);
    // A new local Java string with exactly these UTF-16 units (independent of the bridge's conversion).
    jstring javaString(const std::u16string& units);

    // Runs `work` and expects it to have made at least `atLeast` local references and to have
    // deleted every one, and to have released every string's characters it borrowed.
    void expectGivesBackEverything(const std::function<void()>& work, int atLeast = 1);

    std::vector<std::string> lines_;
};

}  // namespace testing_support
